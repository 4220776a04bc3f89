// Feeds arbitrary bytes to the record reader as a master file: whatever the bytes, reading
// either gives records or raises one of the system's error numbers, and every record read
// writes back to a line that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "league/record_format.h"

namespace {

template <typename Record, typename Read, typename Write>
void roundTrip(const std::string& bytes, Read read, Write write) {
  league::RecordReader in(bytes);
  try {
    for (int i = 0; i < 300; ++i) {
      Record r = read(in);
      std::string line = write(r);
      league::RecordReader again(line);
      Record back = read(again);
      // A text may lose what the writer cannot keep: a double quote becomes an apostrophe.
      if (write(back) != line) std::abort();
    }
  } catch (const league::LeagueError& e) {
    if (e.number != league::kErrPastEndOfFile) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  roundTrip<league::OwnerRecord>(bytes, league::readOwnerRecord, league::ownerRecordLine);
  roundTrip<league::PlayerRecord>(bytes, league::readPlayerRecord,
                                  [](const league::PlayerRecord& p) {
                                    return league::playerRecordLines(p, league::Split::kUpdate);
                                  });
  return 0;
}
