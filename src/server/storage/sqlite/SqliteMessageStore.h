/*
 * Implements MessageStore over a referenced SqliteDatabase by saving mail requests and listing the
 * stored mails.
 */
#pragma once

#include "server/storage/MessageStore.h"
#include "server/storage/sqlite/SqliteDatabase.h"

namespace morvex::server {

class SqliteMessageStore final : public MessageStore
{
public:
    explicit SqliteMessageStore(SqliteDatabase &db);

    int storeMail(const MailRequest &request) override;
    std::vector<StoredMail> outbox() override;

private:
    SqliteDatabase &m_db;
};

} // namespace morvex::server
