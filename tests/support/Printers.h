#pragma once

// One set of GoogleTest printers for the project's tests: Qt values print as text, so failure
// messages and parameterised test names read as words, not raw bytes. Include it in every test
// source that compares Qt values or instantiates a parameterised suite.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

QT_BEGIN_NAMESPACE

inline void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QByteArray &value, std::ostream *os)
{
    *os << "bytes \"" << value.toHex(' ').toStdString() << '"';
}

inline void PrintTo(const QStringList &value, std::ostream *os)
{
    *os << '[' << value.join(QStringLiteral(", ")).toStdString() << ']';
}

inline void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << value.typeName() << ' ' << value.toString().toStdString();
}

QT_END_NAMESPACE

namespace morvex::test {

// A parameterised test's name from any text: letters and digits kept (Turkish letters spelled
// out in Latin ones), everything else one underscore. GoogleTest allows nothing else.
inline std::string testNameFrom(const QString &text)
{
    static const QString from = QStringLiteral(u"çğıöşüÇĞİÖŞÜ");
    static const QString to = QStringLiteral(u"cgiosuCGIOSU");
    std::string name;
    bool gap = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        QChar c = text.at(k);
        // A minus sign before a number is a word of its own.
        if (c == u'-' && k + 1 < text.size() && text.at(k + 1).isDigit()
            && (k == 0 || !text.at(k - 1).isLetterOrNumber())) {
            name += name.empty() ? "minus" : "_minus";
            gap = true;
            continue;
        }
        if (const qsizetype i = from.indexOf(c); i >= 0)
            c = to.at(i);
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            if (gap && !name.empty())
                name += '_';
            name += char(c.unicode());
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? std::string("empty") : name;
}

// For INSTANTIATE_TEST_SUITE_P: names each case after its printed value (its PrintTo), with
// the case's index added so that equal-looking values stay apart.
struct NamedByValue
{
    template <typename Info> std::string operator()(const Info &info) const
    {
        std::ostringstream printed;
        ::testing::internal::UniversalPrint(info.param, &printed);
        return testNameFrom(QString::fromStdString(printed.str())) + '_' + std::to_string(info.index);
    }
};

} // namespace morvex::test
