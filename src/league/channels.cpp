/*
 * Keeps an open flag and a reader or writer for each channel, and leaves the file work to the
 * store. Opening claims the slot, gets the reader or writer and only then sets the flag, so a
 * store that throws leaves the channel closed.
 */
#include "league/channels.h"

namespace league {

Channels::Open& Channels::slot(const DataFile& file) {
  // Channels count from 1, the array from 0: channel 4 is element 3. Any number outside 1 to 4
  // makes at() throw.
  return open_.at(static_cast<std::size_t>(file.channel - 1));
}

const Channels::Open& Channels::slot(const DataFile& file) const {
  return open_.at(static_cast<std::size_t>(file.channel - 1));
}

Channels::Open& Channels::claim(const DataFile& file) {
  Open& o = slot(file);
  if (o.open) throw LeagueError(kErrChannelOpen);
  return o;
}

void Channels::openForReading(const DataFile& file) {
  Open& o = claim(file);
  o.reader.emplace(store_.readAll(file.name));
  o.open = true;
}

void Channels::openForWriting(const DataFile& file) {
  Open& o = claim(file);
  o.writer = store_.rewrite(file.name);
  o.open = true;
}

void Channels::openForAppend(const DataFile& file) {
  Open& o = claim(file);
  o.writer = store_.append(file.name);
  o.open = true;
}

RecordReader& Channels::reader(const DataFile& file) {
  Open& o = slot(file);
  if (!o.reader) throw LeagueError(kErrIllegalFunctionCall, "channel not open for reading");
  return *o.reader;
}

void Channels::write(const DataFile& file, std::string_view bytes) {
  Open& o = slot(file);
  if (!o.writer) throw LeagueError(kErrIllegalFunctionCall, "channel not open for writing");
  o.writer->write(bytes);
}

void Channels::finish(const DataFile& file) {
  Open& o = slot(file);
  // A channel without a writer is passed over. The channel stays open until close().
  if (o.writer) o.writer->finish();
}

void Channels::close(const DataFile& file) {
  Open& o = slot(file);
  if (!o.open) return;
  // Whatever happens while the file is put in place, the channel is closed afterwards.
  std::unique_ptr<FileWriter> writer = std::move(o.writer);
  o = Open{};
  if (writer) writer->commit();
}

void Channels::closeAll() {
  // Destroys the writers without commit(), which is what abandons a rewrite.
  for (Open& o : open_) o = Open{};
}

}  // namespace league
