#pragma once
#include <ostream>
#include <string>

namespace vp {

class Files;

// What `--log` and `--report` are asked for; the words as the command line gives them.
struct LogQuery {
    std::string listName = "vp";  // the log is listName + ".log"
    std::string format = "";      // empty: csv for --log, text for --report
    std::string since = "";       // YYYY, YYYY-MM or YYYY-MM-DD; empty: no limit
    std::string until = "";
    std::string by = "entry";  // --report: entry, number, day or month
    std::string rate = "";     // --report: an amount per minute; empty: no cost column
};

// `vp --log`: the call records on `out` in UTF-8 (CSV with a header row, a JSON array, or
// JSON Lines), in one pass; each line that is no part of a record named on `err`.
// 0, or a sysexits status with one line on `err`. Writes no file.
int printLog(const Files& files, const LogQuery& query, std::ostream& out, std::ostream& err);

// `vp --report`: the totals of the calls per entry, number, day or month.
int printReport(const Files& files, const LogQuery& query, std::ostream& out, std::ostream& err);

}  // namespace vp
