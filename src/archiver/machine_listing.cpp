/*
 * Writes one listing member per record, either as its display line, as tab-separated fields ended
 * by a NUL, or as one JSON object per line. The NUL and JSON forms take sizes from SizesOf and the
 * date from ColumnsOf. JSON strings go through AppendJsonString, which keeps valid UTF-8 and
 * escapes control bytes and bytes that do not decode.
 */
#include "archiver/machine_listing.h"

#include <cstdio>

#include "frame/case_fold.h"

namespace qx {

namespace {

void AppendEscape(std::string& out, unsigned code) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", code);
  out += escape;
}

// Appends a field of the NUL form: a tab or NUL in it would end it early.
void AppendField(std::string& out, std::string_view text) {
  for (const char c : text) out += c == '\t' || c == '\0' ? ' ' : c;
  out += '\t';
}

void AppendNullRecord(std::string& out, const ArcEntry& entry) {
  const ArcEntrySizes sizes = SizesOf(entry);
  AppendField(out, sizes.oldSize);
  AppendField(out, sizes.newSize.value_or(""));
  AppendField(out, ColumnsOf(entry).date);
  AppendField(out, entry.exact ? "exact" : "inexact");
  // The name is the last field and ends with a NUL, not a tab, so it is written unaltered without
  // shifting any field.
  out += entry.name;
  out += '\0';
}

void AppendJsonMember(std::string& out, const char* key, std::string_view value) {
  out += ", \"";
  out += key;
  out += "\": ";
  AppendJsonString(out, value);
}

void AppendJsonRecord(std::string& out, const ArcEntry& entry) {
  const ArcEntrySizes sizes = SizesOf(entry);
  out += "{\"name\": ";
  AppendJsonString(out, entry.name);
  out += ", \"exact\": ";
  out += entry.exact ? "true" : "false";
  AppendJsonMember(out, "size", sizes.oldSize);
  // "packed" appears only when the entry has a new size; every other key always appears.
  if (sizes.newSize) AppendJsonMember(out, "packed", *sizes.newSize);
  AppendJsonMember(out, "date", ColumnsOf(entry).date);
  out += "}\n";
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x80) {
      const Utf8Char c = DecodeUtf8(bytes, i);
      // A code at or above kRawByte marks bytes that did not decode as UTF-8: the byte at i is
      // escaped, and reading skips c.length bytes.
      if (c.code >= kRawByte)
        AppendEscape(out, 0xdc00 + byte);
      else
        out.append(bytes.substr(i, c.length));
      i += c.length;
      continue;
    }
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7f) {
      AppendEscape(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
    ++i;
  }
  out += '"';
}

void AppendListRecord(std::string& out, const ArcEntry& entry, ListFormat format) {
  switch (format) {
    case ListFormat::Lines:
      out += entry.line;
      out += '\n';
      return;
    case ListFormat::Null: return AppendNullRecord(out, entry);
    case ListFormat::Json: return AppendJsonRecord(out, entry);
  }
}

}  // namespace qx
