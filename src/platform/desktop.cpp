#include "platform/desktop.h"

namespace qx {

namespace {

void putField(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t getField(const std::string& in, std::size_t index) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[index * 4 + i])) << (8 * i);
  return v;
}

}  // namespace

std::string FramePosition::toRecord() const {
  std::string out;
  out.reserve(kRecordSize);
  for (std::uint32_t v : {fl, static_cast<std::uint32_t>(cy), static_cast<std::uint32_t>(cx),
                          static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x),
                          hwndInsertBehind, hwnd, ulReserved1, ulReserved2})
    putField(out, v);
  return out;
}

std::optional<FramePosition> FramePosition::fromRecord(const std::string& record) {
  if (record.size() != kRecordSize) return std::nullopt;
  FramePosition p;
  p.fl = getField(record, 0);
  p.cy = static_cast<std::int32_t>(getField(record, 1));
  p.cx = static_cast<std::int32_t>(getField(record, 2));
  p.y = static_cast<std::int32_t>(getField(record, 3));
  p.x = static_cast<std::int32_t>(getField(record, 4));
  p.hwndInsertBehind = getField(record, 5);
  p.hwnd = getField(record, 6);
  p.ulReserved1 = getField(record, 7);
  p.ulReserved2 = getField(record, 8);
  return p;
}

}  // namespace qx
