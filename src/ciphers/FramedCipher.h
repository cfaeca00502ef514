#pragma once

#include "ciphers/BlockFraming.h"
#include "ciphers/CipherIo.h"
#include "ciphers/KeyError.h"
#include "ciphers/Progress.h"
#include "platform/CodePage.h"

#include <QString>

#include <concepts>
#include <utility>

namespace lv::ciphers {

// A core that can be without a key (Twofish) says so; the others always
// hold one (the all-zero key or their initial tables).
template <typename Core>
concept MayLackKey = requires(const Core& core) {
    { core.hasKey() } -> std::convertible_to<bool>;
};

// The public surface shared by the framed cipher classes. Core holds the key
// state and the block function; its setKey takes the key's code-page bytes
// and decides itself what an empty or repeated key means.
template <typename Core>
class FramedCipher {
public:
    static constexpr std::size_t kBlockSize = Core::kBlockSize;

    FramedCipher() = default;
    explicit FramedCipher(Core core)
        : m_core(std::move(core))
    {
    }

    // A core still without a key refuses with KeyError and leaves the array
    // as it came.
    void EncryptByte(ByteArray& byteArray, const QString& Key = {})
    {
        requireKey(Key);
        encryptFramed(m_core, byteArray, Progress);
    }

    // A wrong key or damaged input leaves the deciphered bytes at full
    // length, without an error: callers get that noise as their text. A
    // core still without a key leaves the array as it came.
    void DecryptByte(ByteArray& byteArray, const QString& Key = {})
    {
        applyKeyArgument(Key);
        if (hasKey())
            decryptFramed(m_core, byteArray, Progress);
    }

    // The text members give the bytes of the byte members, read and written
    // as text piece by piece.
    QString EncryptString(const QString& Text, const QString& Key = {}, bool OutputInHex = false)
    {
        requireKey(Key);
        const TextSource source(Text, false);
        TextSink sink(OutputInHex);
        encryptFramedText(m_core, source, sink, Progress);
        return sink.take();
    }

    QString DecryptString(const QString& Text, const QString& Key = {}, bool IsTextInHex = false)
    {
        applyKeyArgument(Key);
        const TextSource source(Text, IsTextInHex);
        TextSink sink(false);
        if (hasKey())
            decryptFramedText(m_core, source, sink, Progress);
        else
            copyText(source, sink);
        return sink.take();
    }

    bool EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key = {})
    {
        return transformFile(InFile, OutFile, Overwrite, [&](ByteArray& bytes) {
            EncryptByte(bytes, Key);
            return true;
        });
    }

    // Unlike DecryptByte, a frame that does not check out is a failure here:
    // deciphered noise must not replace a good file.
    bool DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key = {})
    {
        return transformFile(InFile, OutFile, Overwrite, [&](ByteArray& bytes) {
            applyKeyArgument(Key);
            return hasKey() && decryptFramed(m_core, bytes, Progress) == FrameStatus::Ok;
        });
    }

    // Write-only key property.
    void Key(const QString& New_Value) { m_core.setKey(codepage::toByteVector(New_Value)); }

    ProgressEvent Progress;

protected:
    Core& core() { return m_core; }

private:
    bool hasKey() const
    {
        if constexpr (MayLackKey<Core>)
            return m_core.hasKey();
        else
            return true;
    }

    void requireKey(const QString& key)
    {
        applyKeyArgument(key);
        if (!hasKey())
            throw KeyError("no cipher key has been set");
    }

    // An empty key argument keeps the key in force.
    void applyKeyArgument(const QString& key)
    {
        if (!key.isEmpty())
            this->Key(key);
    }

    Core m_core;
};

} // namespace lv::ciphers
