/*
 * Checks the result-shape tables against the method catalogue. Exactly the methods whose last
 * parameter is a table result have a shape. Each shape's empty RecordSet carries the declared
 * columns in order, and columnIndex agrees with that order. fieldsMissingFrom reports which given
 * column names a shape lacks.
 */
#include "support/Printers.h"

#include "core/remote/MethodCatalogue.h"
#include "core/remote/ResultShapes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

TEST(ResultShapes, EveryTableResultHasOneAndNothingElseDoes)
{
    for (const RemoteMethod &m : methodCatalogue()) {
        // When hasResult is set the result is the last parameter, so only its kind decides whether
        // a shape is expected.
        const bool table = m.hasResult && m.params().back().kind == ValueKind::Table;
        EXPECT_EQ(resultShapeOf(m.id).has_value(), table) << m.name;
    }
    EXPECT_EQ(resultShapeOf(MethodId::SepetVer), ResultShape::Basket);
    EXPECT_EQ(resultShapeOf(MethodId::BakiyelerVer), ResultShape::OrderLines);
    EXPECT_EQ(resultShapeOf(MethodId::OrvexKampanyaliVer), ResultShape::CampaignStock);
}

TEST(ResultShapes, EmptyResultsCarryTheDeclaredColumnsInOrder)
{
    for (int i = 0; i < kResultShapeCount; ++i) {
        const auto shape = static_cast<ResultShape>(i);
        const RecordSet set = emptyResult(shape);
        const auto columns = columnsOf(shape);
        ASSERT_EQ(set.fieldCount(), int(columns.size())) << shapeName(shape).toString().toStdString();
        for (int c = 0; c < set.fieldCount(); ++c) {
            EXPECT_EQ(set.field(c).name, columns[std::size_t(c)].name);
            EXPECT_EQ(set.field(c).type, columns[std::size_t(c)].type);
            EXPECT_EQ(columnIndex(shape, columns[std::size_t(c)].name), c);
        }
    }
    // A shape built on another keeps the other's columns first.
    const auto stock = columnsOf(ResultShape::Stock);
    const auto campaign = columnsOf(ResultShape::CampaignStock);
    ASSERT_EQ(campaign.size(), stock.size() + 1);
    EXPECT_EQ(campaign.back().name, u"ESKIFIYAT");
    EXPECT_EQ(columnIndex(ResultShape::Collection, u"Döviz Tutar"), 9);
    // A name the shape does not declare throws std::logic_error instead of returning a sentinel
    // index.
    EXPECT_THROW(columnIndex(ResultShape::Statement, u"TUTAR"), std::logic_error);
}

TEST(ResultShapes, MissingFieldsAreNamedAsSpelled)
{
    // Empty names are skipped, so only named columns absent from the shape would be reported.
    EXPECT_EQ(fieldsMissingFrom(ResultShape::Documents, { u"SIRANO"_s, QString(), u"TUR"_s, u"ILERI"_s }),
        QStringList());
    // Matching is case-sensitive, and the missing names come back exactly as they were passed, in
    // their given order.
    EXPECT_EQ(fieldsMissingFrom(ResultShape::Documents, { u"sirano"_s, u"BOYUT"_s, u"ACIKLAMA"_s }),
        QStringList({ u"sirano"_s, u"BOYUT"_s }));
}

} // namespace
} // namespace morvex
