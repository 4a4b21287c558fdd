/*
 * Keeps the fixed texts of the documents tab and the update window, each returned by its own
 * inline function. Some functions join values from the caller into a sentence. The failure kinds
 * and messages are used by describeFailure and failureText, and the multi-line texts break lines
 * with CR LF.
 */
#pragma once

#include <QString>

// Every text of the documents tab and the program-update window, in one place.
namespace morvex::filestexts {

using namespace Qt::StringLiterals;

inline QString tabCaption()
{
    return u"Dosyalar"_s;
}
inline QString typeColumn()
{
    return u"Tür"_s;
}
inline QString descriptionColumn()
{
    return u"Dosya Açıklama"_s;
}
inline QString downloadColumn()
{
    return u"İndir"_s;
}

// "Belge: " + description + "\r\n" + "İndirmek İstiyor musunuz ?"
inline QString downloadQuestion(const QString &description)
{
    // Produces two lines: the description after its label, then the question, joined by CR LF.
    return u"Belge: "_s + description + u"\r\nİndirmek İstiyor musunuz ?"_s;
}
// "Hata: " + kind + ": " + message
inline QString downloadError(const QString &kind, const QString &message)
{
    // Joins the kind and message chosen by describeFailure behind a label.
    return u"Hata: "_s + kind + u": "_s + message;
}

// Kinds and messages of the failures a document download reports.
inline QString connectionKind()
{
    // In describeFailure this goes with connectionLost, timeoutKind goes with noAnswer,
    // protocolKind with unreadableReply, and otherKind with unexpected.
    return u"Bağlantı Hatası"_s;
}
inline QString timeoutKind()
{
    return u"Zaman Aşımı"_s;
}
inline QString protocolKind()
{
    return u"Veri Hatası"_s;
}
inline QString serverKind()
{
    // A server failure shows the server's own message instead of a fixed text.
    return u"Sunucu Hatası"_s;
}
inline QString fileKind()
{
    return u"Dosya Hatası"_s;
}
inline QString otherKind()
{
    return u"Beklenmeyen Hata"_s;
}
inline QString connectionLost()
{
    return u"Sunucu ile bağlantı kesildi"_s;
}
inline QString noAnswer()
{
    return u"Sunucu yanıt vermedi"_s;
}
inline QString unreadableReply()
{
    return u"Sunucudan gelen veri okunamadı"_s;
}
inline QString unexpected()
{
    return u"İndirme tamamlanamadı"_s;
}
inline QString cannotSave(const QString &path)
{
    // The path that could not be written follows the label.
    return u"Dosya kaydedilemedi: "_s + path;
}

// The update window.
inline QString updateCaption()
{
    return u"Dosya İndir"_s;
}
inline QString updateInfoStart()
{
    return u"bilgi"_s;
}
inline QString updateMessage(int serverVersion, int programVersion)
{
    // Ends with the server's and the program's versions joined by a dash, so 16 and 15 give
    // "Version: 16-15".
    return u"ORVEX Otomotiv Online Sipariş Programı (Zerdal) Programının\r\nYeni versiyonu "
           u"indirilecektir\r\nLütfen Bekleyiniz...!\r\nVersion: "_s
        + QString::number(serverVersion) + u"-"_s + QString::number(programVersion);
}
// "Bilgi: %" + percent + "  İndirilen: " + received + "/" + total + " Mb"
inline QString updateProgress(const QString &percent, const QString &receivedMb, const QString &totalMb)
{
    // Takes numbers already formatted by progressText, so decimals and separators follow the
    // caller's locale.
    return u"Bilgi: %"_s + percent + u"  İndirilen: "_s + receivedMb + u"/"_s + totalMb + u" Mb"_s;
}
inline QString updateFailed(const QString &error)
{
    return u"Hata Oluştu !\r\nHata: "_s + error;
}

// What went wrong with the update request, in words.
inline QString updateRefused()
{
    return u"Sunucu bağlantıyı reddetti"_s;
}
inline QString updateHostNotFound()
{
    return u"Sunucu bulunamadı"_s;
}
inline QString updateConnectionClosed()
{
    return u"Sunucu bağlantıyı kapattı"_s;
}
inline QString updateTimedOut()
{
    return u"Sunucu zamanında yanıt vermedi"_s;
}
inline QString updateNotFound()
{
    // The status code is part of the text; failureText picks this for ContentNotFoundError.
    return u"Kurulum dosyası sunucuda bulunamadı (HTTP 404)"_s;
}
inline QString updateHttpStatus(int status)
{
    // Fills %1 with the status, so 503 reads "(HTTP 503)".
    return u"Sunucu hata bildirdi (HTTP %1)"_s.arg(status);
}
inline QString updateNetwork(int code)
{
    // Shows the numeric QNetworkReply::NetworkError value for errors that have no text of their
    // own.
    return u"Ağ hatası (%1)"_s.arg(code);
}
inline QString updateCannotStart(const QString &path)
{
    return u"Kurulum programı başlatılamadı: "_s + path;
}

} // namespace morvex::filestexts
