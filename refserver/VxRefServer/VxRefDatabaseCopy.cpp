#include "VxRefDatabaseCopy.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <sqlite3.h>

#include "VxRefAccounts.h"
#include "VxRefDatabase.h"

namespace {

struct Table {
  std::string mName;
  std::string mCreate;                // SQLite's text of the table
  std::vector<std::string> mIndexes;  // and of its indexes
  std::vector<std::string> mColumns;  // stored ones (no computed column)
};

std::vector<Table> TablesOf(VxRefDatabase& aSource) {
  std::vector<Table> tables;
  {
    VxRefStatement all(aSource,
                       "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                       "ORDER BY rowid");
    while (all.Step()) tables.push_back({all.Text(0), all.Text(1), {}, {}});
  }
  for (Table& table : tables) {
    VxRefStatement indexes(aSource,
                           "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql "
                           "IS NOT NULL");
    indexes.Bind(1, table.mName);
    while (indexes.Step()) table.mIndexes.push_back(indexes.Text(0));
    // Hidden columns (computed ones) are made by the target itself.
    VxRefStatement columns(aSource, "SELECT name FROM pragma_table_xinfo(?1) WHERE hidden = 0 ORDER BY cid");
    columns.Bind(1, table.mName);
    while (columns.Step()) table.mColumns.push_back(columns.Text(0));
  }
  return tables;
}

bool TargetHas(VxRefDatabase& aTarget, const std::string& aTable) {
  VxRefStatement found(aTarget,
                       "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND "
                       "table_name = ?1");
  found.Bind(1, aTable);
  return found.Step();
}

std::string IfNotExists(std::string aCreate, const char* aWhat) {
  const std::string plain = std::string("CREATE ") + aWhat + " ";
  if (aCreate.starts_with(plain) && !aCreate.starts_with(plain + "IF NOT EXISTS")) {
    aCreate.insert(plain.size(), "IF NOT EXISTS ");
  }
  return aCreate;
}

// Rows of aTable from the source into the target: each value bound as SQLite stored it.
std::int64_t CopyRows(VxRefDatabase& aSource, VxRefDatabase& aTarget, const Table& aTable) {
  std::string names;
  std::string values;
  for (std::size_t i = 0; i < aTable.mColumns.size(); ++i) {
    names += (i ? ", " : "") + aTable.mColumns[i];
    values += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  const std::string select = "SELECT " + names + " FROM " + aTable.mName;
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(aSource.Handle(), select.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
    throw VxRefDatabaseError(std::string("the table cannot be read: ") + sqlite3_errmsg(aSource.Handle()));
  }
  std::int64_t copied = 0;
  try {
    VxRefStatement insert(aTarget, "INSERT INTO " + aTable.mName + " (" + names + ") VALUES (" + values + ")");
    while (sqlite3_step(rows) == SQLITE_ROW) {
      insert.Reset();
      for (int c = 0; c < static_cast<int>(aTable.mColumns.size()); ++c) {
        switch (sqlite3_column_type(rows, c)) {
          case SQLITE_INTEGER:
            insert.Bind(c + 1, static_cast<std::int64_t>(sqlite3_column_int64(rows, c)));
            break;
          case SQLITE_NULL:
            insert.BindNull(c + 1);
            break;
          case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(rows, c));
            insert.BindBlob(c + 1, std::vector<unsigned char>(bytes, bytes + sqlite3_column_bytes(rows, c)));
            break;
          }
          default:
            insert.Bind(c + 1, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)),
                                                static_cast<std::size_t>(sqlite3_column_bytes(rows, c))));
        }
      }
      insert.Run();
      ++copied;
    }
  } catch (...) {
    sqlite3_finalize(rows);
    throw;
  }
  sqlite3_finalize(rows);
  return copied;
}

}  // namespace

std::int64_t VxRefCopyToPostgres(const std::string& aSource, const std::string& aTarget, std::string& aError) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aSource, ec)) {
    aError = "there is no database file " + aSource;
    return -1;
  }
  if (!VxRefIsPostgresLocation(aTarget)) {
    aError = "the copy goes to a PostgreSQL database (postgresql://...)";
    return -1;
  }
  VxRefDatabase source;
  VxRefDatabase target;
  if (!source.Open(aSource, aError, &VxRefAccounts::UpgradeSchema) ||
      !target.Open(aTarget, aError, &VxRefAccounts::UpgradeSchema)) {
    return -1;
  }
  try {
    const std::vector<Table> tables = TablesOf(source);
    const std::int64_t copied = target.Write([&](VxRefTransaction& aTransaction) -> std::int64_t {
      for (const Table& table : tables) {
        if (!TargetHas(target, table.mName)) target.Exec(IfNotExists(table.mCreate, "TABLE"));
        for (const std::string& index : table.mIndexes) target.Exec(IfNotExists(index, "INDEX"));
        // The counters of a new schema start at 0; the copy's take their place.
        if (table.mName == "id_counters") target.Exec("DELETE FROM id_counters");
        VxRefStatement rows(target, "SELECT COUNT(*) FROM " + table.mName);
        if (rows.Step() && rows.Int(0) > 0) {
          aError = "the database to copy into is not empty: the table " + table.mName + " holds rows";
          return -1;
        }
      }
      std::int64_t copied = 0;
      for (const Table& table : tables) {
        copied += CopyRows(source, target, table);
        // An identity column gives the next id after the ids copied.
        if (std::find(table.mColumns.begin(), table.mColumns.end(), "id") == table.mColumns.end()) continue;
        VxRefStatement identity(target, "SELECT pg_get_serial_sequence(?1, 'id')");
        identity.Bind(1, table.mName);
        if (identity.Step() && !identity.IsNull(0)) {
          const std::string sequence = identity.Text(0);
          VxRefStatement next(
              target, "SELECT setval(?1::regclass, COALESCE((SELECT MAX(id) FROM " + table.mName + "), 0) + 1, false)");
          next.Bind(1, sequence).Run();
        }
      }
      aTransaction.Commit();
      return copied;
    });
    // The planner's statistics of the rows copied: without them it takes the lists' plans for tables
    // of a few rows until the database's own analysis comes round.
    if (copied >= 0) target.Exec("ANALYZE");
    return copied;
  } catch (const VxRefDatabaseError& e) {
    aError = std::string("the copy failed: ") + e.what();
    return -1;
  }
}
