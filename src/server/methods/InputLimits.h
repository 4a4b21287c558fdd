#pragma once

#include "core/wire/ServerMethodRegistry.h"

#include <unordered_map>
#include <vector>

namespace morvex::server {

// The methods of a registry with their text inputs checked against the longest text each
// parameter takes (the one list of them, kTextLimits in InputLimits.cpp): before a method runs,
// and while a long value arrives in pieces, so that it is refused before the rest is read.
class InputLimits : public ServerMethodRegistry
{
public:
    explicit InputLimits(const ServerMethodRegistry &methods);

    const MethodSignature *find(QStringView classDotMethod) const override;
    void invoke(const MethodSignature &method, std::vector<WireValue> &params) const override;
    void checkTextLength(
        const MethodSignature &method, std::size_t ordinal, qsizetype characters) const override;

private:
    struct Limit
    {
        std::size_t ordinal;
        int characters;
        QString field; // as the refusal names it
    };
    const Limit *limitOf(const MethodSignature &method, std::size_t ordinal) const;

    const ServerMethodRegistry &m_methods;
    std::unordered_map<const MethodSignature *, std::vector<Limit>> m_limits;
};

} // namespace morvex::server
