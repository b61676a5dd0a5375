// Reading password-protected packages: ECMA-376 Standard Encryption (AES
// with a SHA-1 key iterated 50,000 times), the CryptoAPI RC4 scheme and the
// RC4/MD5 scheme of 52-byte version 1 headers, as MS-OFFCRYPTO describes
// them. Only reading exists; nothing here ever encrypts.
//
// The package container calls DecryptPackageFile or DecryptPackageBytes: it
// checks the password against the compound file's "EncryptionInfo" stream
// and decrypts its "EncryptedPackage" stream into memory (the plain zip
// archive never touches the disk).
#pragma once

#include <nettle/aes.h>
#include <nettle/arcfour.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tabulo {

// Decrypts the package in the compound file at the path (UTF-8) with the
// password (UTF-8) into package: the bytes of the plain zip archive, cut to
// the size the stream announces. True on success; on any failure (not a
// compound file, a missing or damaged stream, an unsupported scheme such as
// Agile Encryption, an empty password or one of 256 UTF-16 units or more, a
// wrong password) false, and package is left unchanged.
bool DecryptPackageFile(const std::string& path, std::string_view password,
                        std::string& package);
// The same for a compound file held in memory.
bool DecryptPackageBytes(std::string_view compoundFile, std::string_view password,
                         std::string& package);

// The password check and decryption of one package. Call SetPassword and
// ParseEncryptionInfo, then VerifyPassword, then MakeBlockKey(0) and
// Decrypt. The password is wiped from memory as soon as it has been hashed,
// and every key and hash is wiped by the destructor. All operations answer
// true on success, false on failure.
class CDocumentCrypt {
 public:
  // The kind of bytes ParseEncryptionInfo reads: an EncryptionInfo stream.
  static constexpr uint16_t kEncryptionInfoStream = 3;

  static constexpr uint32_t kAlgAes128 = 0x660E;
  static constexpr uint32_t kAlgAes192 = 0x660F;
  static constexpr uint32_t kAlgAes256 = 0x6610;
  static constexpr uint32_t kAlgRc4 = 0x6801;
  static constexpr uint32_t kAlgSha1 = 0x8004;
  static constexpr uint32_t kAlgMd5 = 0x8003;

  // Passwords hold 1 to 255 UTF-16 units.
  static constexpr size_t kMaxPasswordUnits = 256;

  enum : uint32_t { StateNone = 0, StateParsed = 1, StateHashed = 2, StateVerified = 3 };

  CDocumentCrypt();
  virtual ~CDocumentCrypt();
  CDocumentCrypt(const CDocumentCrypt&) = delete;
  CDocumentCrypt& operator=(const CDocumentCrypt&) = delete;

  // Keeps the UTF-16 form of a UTF-8 password. Fails for an empty password
  // or one of 256 UTF-16 units or more, which leaves no password.
  bool SetPassword(std::string_view password);
  // Reads the fields of an EncryptionInfo stream (kind 3). Every field must
  // lie inside the bytes; Agile Encryption (version 4.4) is refused.
  bool ParseEncryptionInfo(uint16_t kind, const uint8_t* bytes, size_t count);
  // Hashes the password, derives the block-0 key and checks it against the
  // encrypted verifier. A wrong password fails here.
  bool VerifyPassword();
  // Derives the decryption key of one block from the password hash.
  bool MakeBlockKey(uint32_t block);
  // Decrypts in place with the current key. AES needs a whole number of
  // 16-byte blocks; RC4 continues its key stream from the previous call.
  bool Decrypt(uint8_t* bytes, size_t count);

  uint32_t State() const { return m_nState; }
  uint16_t MajorVersion() const { return m_nMajorVersion; }
  uint16_t MinorVersion() const { return m_nMinorVersion; }
  uint32_t AlgId() const { return m_nAlgId; }
  uint32_t AlgIdHash() const { return m_nAlgIdHash; }
  uint32_t KeySize() const { return m_nKeySize; }
  // Block size of the cipher: 16 for AES, 1 for RC4, 0 before parsing.
  size_t CipherBlockSize() const;

 private:
  bool MakeKeySha1();
  bool MakeKeyMd5();
  // Hash of one or two buffers with the stream's hash algorithm; out must
  // hold 20 bytes. Answers the length of the hash, 0 on failure.
  size_t HashData(const uint8_t* data, size_t size, uint8_t* out) const;
  size_t HashData2(const uint8_t* first, size_t firstSize, const uint8_t* second,
                   size_t secondSize, uint8_t* out) const;
  // Turns the block hash into the cipher key (MS-OFFCRYPTO key derivation).
  bool DeriveKey();
  void ReleaseHandles();
  void WipePassword();
  bool IsAes() const;

  // Mirror of the EncryptionInfo stream.
  uint16_t m_nInfoKind = 0;
  uint16_t m_nMajorVersion = 0;
  uint16_t m_nMinorVersion = 0;
  uint32_t m_nFlags = 0;
  uint32_t m_nHeaderSize = 0;
  uint32_t m_nHeaderFlags = 0;
  uint32_t m_nSizeExtra = 0;
  uint32_t m_nAlgId = 0;
  uint32_t m_nAlgIdHash = 0;
  uint32_t m_nKeySize = 0;
  uint32_t m_nProviderType = 0;
  uint32_t m_nSaltSize = 0;
  uint32_t m_nVerifierHashSize = 0;
  uint8_t m_bySalt[16] = {};
  uint8_t m_byEncryptedVerifier[16] = {};
  uint8_t m_byEncryptedVerifierHash[32] = {};
  std::string m_strProviderName;  // CSPName; kept, never used

  // The current key: one cipher context, chosen by the algorithm.
  union {
    aes128_ctx aes128;
    aes192_ctx aes192;
    aes256_ctx aes256;
    arcfour_ctx rc4;
  } m_key = {};
  bool m_bHasKey = false;

  char16_t m_szPassword[kMaxPasswordUnits] = {};
  uint32_t m_nPasswordLength = 0;  // UTF-16 units; 0 = no password
  uint8_t m_byPasswordHash[20] = {};
  uint8_t m_byBlockHash[20] = {};
  uint32_t m_nState = StateNone;
};

}  // namespace Tabulo
