/*
 * Converts a frame position to and from its record, a byte string of nine little-endian 32-bit
 * values.
 */
#include "platform/desktop.h"

#include "platform/little_endian.h"

namespace qx {

std::string FramePosition::toRecord() const {
  std::string out;
  out.reserve(kRecordSize);
  // The record order is fl, cy, cx, y, x, hwndInsertBehind, hwnd, ulReserved1, ulReserved2;
  // fromRecord reads the same positions back.
  for (std::uint32_t v : {fl, static_cast<std::uint32_t>(cy), static_cast<std::uint32_t>(cx),
                          static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x),
                          hwndInsertBehind, hwnd, ulReserved1, ulReserved2})
    AppendLe32(out, v);
  return out;
}

std::optional<FramePosition> FramePosition::fromRecord(const std::string& record) {
  // A record of any other size gives nothing.
  if (record.size() != kRecordSize) return std::nullopt;
  auto field = [&record](std::size_t index) { return *ReadLe32(record, index * 4); };
  FramePosition p;
  p.fl = field(0);
  p.cy = static_cast<std::int32_t>(field(1));
  p.cx = static_cast<std::int32_t>(field(2));
  p.y = static_cast<std::int32_t>(field(3));
  p.x = static_cast<std::int32_t>(field(4));
  p.hwndInsertBehind = field(5);
  p.hwnd = field(6);
  p.ulReserved1 = field(7);
  p.ulReserved2 = field(8);
  return p;
}

}  // namespace qx
