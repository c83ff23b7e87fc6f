// Moving a community from its SQLite file to PostgreSQL.
#pragma once

#include <cstdint>
#include <string>

// Copies every row of the SQLite file aSource (brought to this server's schema first) into the empty
// PostgreSQL database aTarget (its schema made first): the tables of the schema and those the server
// makes at its start, in one transaction; identity columns go on after the ids copied. The number of
// rows copied, or -1 with the reason in aError (also when aTarget holds any row already).
std::int64_t VxRefCopyToPostgres(const std::string& aSource, const std::string& aTarget, std::string& aError);
