#pragma once

#include "server/storage/StorageTypes.h"

#include <vector>

namespace morvex::server {

// Mail requests go to the outbox; a separate mailer delivers them.
class MessageStore
{
public:
    virtual ~MessageStore() = default;
    virtual int storeMail(const MailRequest &request) = 0;
    virtual std::vector<StoredMail> outbox() = 0;
};

} // namespace morvex::server
