/*
 * Finds the first blank field of the mail window or of the request form, checking in a fixed order
 * so that only one field is reported at a time.
 */
#include "core/messages/FormChecks.h"

#include "core/catalogue/SearchText.h"

namespace morvex {

bool isBlank(const QString &text)
{
    // The same trim the search boxes use.
    return searchtext::trimmed(text).isEmpty();
}

std::optional<MailField> firstMissingMailField(const QString &baslik, const QString &konu)
{
    if (isBlank(baslik))
        return MailField::baslik;
    if (isBlank(konu))
        return MailField::konu;
    return std::nullopt;
}

std::optional<RequestField> firstMissingRequestField(const RequestTexts &texts)
{
    // Fields outside kMandatoryRequestFields, such as fax or adres2, are never checked.
    for (const RequestField field : kMandatoryRequestFields) {
        if (isBlank(text(texts, field)))
            return field;
    }
    return std::nullopt;
}

} // namespace morvex
