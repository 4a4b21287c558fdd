#pragma once

#include <QString>
#include <QStringView>

#include <exception>

// Rules of the documents tab: the file-type code a row's icon shows, the name a downloaded
// document is saved under, the progress of a download and how a failed download is reported.
namespace morvex {
class RecordSet;
}

namespace morvex::files {

// The documents are read in blocks of this size so that the progress moves between them.
inline constexpr qint64 kBlockSize = 1024;

// The file-type code 0..6 of a server-side path: its last extension (the text from the last
// point of the file name on, upper-cased) compared with the known ones; 0 for any other or none.
int fileTypeCode(QStringView path);

// After the list is loaded: every row's TUR set to the code of its DOSYAYOL, its ILERI to 0.
// False (and nothing changed) when the list lacks one of those fields.
bool markFileTypes(RecordSet &dosyatable);

// The name a downloaded document is saved under in the desktop folder. The server's name is
// taken as a plain file name, so that nothing it sends can write outside that folder: only the
// part after the last '/', '\' or ':' is kept, control characters become '_', and a name with
// nothing usable left (empty, "." or "..") becomes "belge" + the document number.
QString plainFileName(const QString &serverName, qint32 sirano);

// A download's progress in whole percent: (bytes held × 100) div size; 0 when size is not
// above 0, never above 100.
int downloadPercent(qint64 held, qint64 size);

// A failed download as its error box reports it: the kind of failure and what happened.
struct FailureReport
{
    QString kind;
    QString message;
};
FailureReport describeFailure(const std::exception &error);

} // namespace morvex::files
