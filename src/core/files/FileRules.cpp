/*
 * Turns document paths into icon type codes and server names into local file names. It also turns
 * byte counts into a download percent, and caught exceptions into the kind and message shown in an
 * error box. markFileTypes applies fileTypeCode to every row of the list, and describeFailure
 * takes its wording from filestexts.
 */
#include "core/files/FileRules.h"

#include "core/data/RecordSet.h"
#include "core/files/FilesTexts.h"
#include "core/wire/WireError.h"

#include <algorithm>
#include <array>

namespace morvex::files {

using namespace Qt::StringLiterals;

namespace {

// Covers both path styles plus the drive colon, so "C:x" keeps only "x".
bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\' || c == u':';
}

} // namespace

int fileTypeCode(QStringView path)
{
    // base() of the reverse iterator points just after the last separator, or at the start when
    // there is none. "dir\report.final.pdf" gives the extension ".PDF" and code 4, while "notes."
    // gives "." and code 0.
    const auto nameStart = std::find_if(path.rbegin(), path.rend(), isSeparator).base();
    const QStringView name = path.sliced(nameStart - path.begin());
    const qsizetype point = name.lastIndexOf(u'.');
    if (point < 0)
        return 0;
    const QString extension = name.sliced(point).toString().toUpper();
    struct Code
    {
        QStringView extension;
        int code;
    };
    static constexpr std::array codes {
        Code { u".MDB", 1 },
        Code { u".BMP", 2 },
        Code { u".PNG", 2 },
        Code { u".JPG", 2 },
        Code { u".DOC", 3 },
        Code { u".DOCX", 3 },
        Code { u".PDF", 4 },
        Code { u".PPT", 5 },
        Code { u".PPTX", 5 },
        Code { u".XLS", 6 },
        Code { u".XLSX", 6 },
    };
    for (const Code &c : codes) {
        if (extension == c.extension)
            return c.code;
    }
    return 0;
}

bool markFileTypes(RecordSet &dosyatable)
{
    const int path = dosyatable.fieldIndex(u"DOSYAYOL");
    const int type = dosyatable.fieldIndex(u"TUR");
    const int progress = dosyatable.fieldIndex(u"ILERI");
    // All three fields are looked up before any row is written, so a missing field leaves the
    // table untouched.
    if (path < 0 || type < 0 || progress < 0)
        return false;
    for (int row = 0; row < dosyatable.rowCount(); ++row) {
        dosyatable.setInt32(row, type, fileTypeCode(dosyatable.text(row, path)));
        dosyatable.setInt32(row, progress, 0);
    }
    return true;
}

QString plainFileName(const QString &serverName, qint32 sirano)
{
    const auto nameStart = std::find_if(serverName.crbegin(), serverName.crend(), isSeparator).base();
    QString name = serverName.sliced(nameStart - serverName.cbegin());
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    }
    // A path such as "docs/" leaves an empty name, so document 12 is saved as "belge12".
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return u"belge"_s + QString::number(sirano);
    return name;
}

int downloadPercent(qint64 held, qint64 size)
{
    if (size <= 0)
        return 0;
    // For example, 512 of 2048 bytes gives 25, and counts beyond the size stay at 100.
    return int(std::min<qint64>(held * 100 / size, 100));
}

FailureReport describeFailure(const std::exception &error)
{
    using namespace filestexts;
    // The casts are tried in this order and the first match decides. Only a remote error passes
    // its own text on.
    if (const auto *remote = dynamic_cast<const RemoteError *>(&error))
        return { serverKind(), remote->plainMessage() };
    if (dynamic_cast<const TimeoutError *>(&error))
        return { timeoutKind(), noAnswer() };
    if (dynamic_cast<const ConnectionError *>(&error))
        return { connectionKind(), connectionLost() };
    if (dynamic_cast<const WireError *>(&error))
        return { protocolKind(), unreadableReply() };
    // Anything else carries a text meant for developers, not for the dealer.
    return { otherKind(), unexpected() };
}

} // namespace morvex::files
