/*
 * Carries the text and file paths of the cipher classes. TextSource reads a QString as code-page
 * bytes or as hex pairs. TextSink is sized once by open() and then filled in order through a
 * moving pointer. copyText and the framed ciphers move bytes between the two in pieces of
 * kTextPiece. The file path reads the input whole, hands it to a transform, then writes a uniquely
 * named temporary file beside the target and renames it over the target.
 */
#include "ciphers/CipherIo.h"

#include "ciphers/Hex.h"
#include "platform/CodePage.h"
#include "platform/FreshMemory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace lv::ciphers {
namespace {

namespace fs = std::filesystem;

fs::path toPath(const QString& text)
{
    return fs::path(text.toStdString());
}

// A file "exists" for the file members when its length can be read.
bool fileExists(const fs::path& path)
{
    // The error_code overload keeps file_size from throwing, so a missing path or a directory just
    // sets ec and counts as absent.
    std::error_code ec;
    static_cast<void>(fs::file_size(path, ec));
    return !ec;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readWhole(const fs::path& path, ByteArray& bytes)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec)
        return false;
    // The buffer is sized from the length reported after opening. If the file shrank in between,
    // fread returns fewer bytes and the read fails.
    bytes.resize(static_cast<std::size_t>(size));
    // The empty case skips fread, since data() of an empty vector may be null.
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    // A file that grew while being read is not read whole.
    return std::fgetc(file.get()) == EOF && !std::ferror(file.get());
}

// A fresh name beside the target, so the final rename stays on one file system.
fs::path temporaryBeside(const fs::path& target)
{
    // Shared across calls so that two names made within one clock tick still differ. Target
    // "a.bin" gives names like ".a.bin.tmp<ticks>_<n>".
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::string name(1, '.');
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(stamp);
    name += '_';
    name += std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

bool writeReplacing(const fs::path& target, const ByteArray& bytes)
{
    // Only a failed exclusive open moves on to the next name. Every other outcome returns from the
    // first attempt that opened a file.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const fs::path temp = temporaryBeside(target);
        // "x": never reuse a name that someone else holds.
        File file(std::fopen(temp.c_str(), "wbx"));
        if (!file)
            continue;
        bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
        // The handle is released and closed here so that a failing close also fails the write.
        ok = std::fclose(file.release()) == 0 && ok;
        std::error_code ec;
        if (ok) {
            // Keep the access rights of the file being replaced.
            const auto old = fs::status(target, ec);
            // When the target is absent, the temporary keeps the permissions fopen gave it.
            if (!ec && fs::exists(old))
                fs::permissions(temp, old.permissions(), ec);
            ec.clear();
            // The rename replaces an existing target in one step.
            fs::rename(temp, target, ec);
            ok = !ec;
        }
        if (!ok)
            fs::remove(temp, ec);
        return ok;
    }
    // All eight exclusive opens failed.
    return false;
}

} // namespace

QString newText(std::size_t length)
{
    // Qt::Uninitialized leaves the characters unset, so every one must be written before the text
    // is read.
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    memory::prepareForWholeWrite(text.data(), length * sizeof(QChar));
    return text;
}

// In hex mode an odd digit count rounds up: 5 digits give (5 + 1) / 2 = 3 bytes.
TextSource::TextSource(const QString& text, bool hex)
    : m_text(text)
    , m_hex(hex)
    , m_size(static_cast<std::size_t>(hex ? (text.size() + 1) / 2 : text.size()))
{
}

void TextSource::read(std::size_t first, std::size_t count, std::uint8_t* out) const
{
    // Plain text maps one character to one byte, so byte `first` is character `first`.
    if (m_hex)
        readHex(m_text, first, count, out);
    else
        codepage::fromUnicode(reinterpret_cast<const char16_t*>(m_text.constData()) + first, count, out);
}

void TextSink::open(std::size_t byteCount)
{
    m_job.setSize(byteCount);
    // A hex sink needs two characters per byte: 100 bytes give 200 characters.
    m_text = newText(m_hex ? 2 * byteCount : byteCount);
    m_out = reinterpret_cast<char16_t*>(m_text.data());
}

void TextSink::write(const std::uint8_t* bytes, std::size_t count)
{
    if (m_hex) {
        writeHex(bytes, count, m_out);
        m_out += 2 * count;
    } else {
        codepage::toUnicode(bytes, count, m_out);
        m_out += count;
    }
}

std::optional<PlainText> PlainText::of(const TextSource& source, const TextSink& sink)
{
    // A null cursor means open() has not run yet.
    if (source.m_hex || sink.m_hex || !sink.m_out)
        return std::nullopt;
    // out is the sink's current cursor, which is its first character only while nothing has been
    // written.
    return PlainText{reinterpret_cast<const char16_t*>(source.m_text.constData()), sink.m_out};
}

void copyText(const TextSource& source, TextSink& sink)
{
    const std::size_t n = source.size();
    sink.open(n);
    std::uint8_t piece[kTextPiece];
    for (std::size_t o = 0; o < n; o += kTextPiece) {
        // The last piece holds the rest: 20000 bytes go as 8192, 8192 and 3616.
        const std::size_t count = std::min(kTextPiece, n - o);
        source.read(o, count, piece);
        sink.write(piece, count);
    }
}

bool transformFile(const QString& inFile, const QString& outFile, bool overwrite,
                   const std::function<bool(ByteArray&)>& transform)
{
    try {
        const fs::path in = toPath(inFile);
        const fs::path out = toPath(outFile);
        // These checks run before any read, so a refused call touches no file.
        if (!fileExists(in))
            return false;
        if (fileExists(out) && !overwrite)
            return false;
        memory::LargeJob job;  // ends after the bytes are freed
        ByteArray bytes;
        const bool read = readWhole(in, bytes);
        // Sized with what was actually read, even when the read failed.
        job.setSize(bytes.size());
        if (!read || bytes.empty())
            return false;
        if (!transform(bytes))
            return false;
        return writeReplacing(out, bytes);
    } catch (...) {
        // The file members report every failure as false.
        return false;
    }
}

} // namespace lv::ciphers
