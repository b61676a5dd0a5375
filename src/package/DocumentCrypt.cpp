#include "package/DocumentCrypt.h"

#include "framework/TextUtil.h"
#include "package/CompoundFile.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <string.h>

#include <algorithm>
#include <cstring>

namespace Tabulo {

namespace {

constexpr size_t kSha1Size = SHA1_DIGEST_SIZE;  // 20
constexpr size_t kMd5Size = MD5_DIGEST_SIZE;    // 16
constexpr uint32_t kSpinCount = 50000;

// explicit_bzero is not optimised away, unlike a memset of memory that is
// about to die.
void Wipe(void* data, size_t size) {
  if (data != nullptr && size != 0) explicit_bzero(data, size);
}

template <typename T>
void WipeObject(T& object) {
  Wipe(&object, sizeof object);
}

// Little-endian reads; the caller has checked the bounds.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Read64(const uint8_t* p) {
  return static_cast<uint64_t>(Read32(p)) | (static_cast<uint64_t>(Read32(p + 4)) << 32);
}
void Write32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// True when [offset, offset + size) lies inside count bytes.
bool Inside(uint64_t offset, uint64_t size, size_t count) {
  return offset <= count && size <= count - offset;
}

// Reads a whole stream of the open compound file. A stream cannot hold more
// bytes than the file itself, so a larger announced size is refused before
// anything is allocated.
bool ReadWholeStream(CCompoundFile& file, const std::string& name, std::string& out) {
  if (!file.OpenStream(name)) return false;
  uint64_t size = file.StreamSize();
  if (size > file.FileSize()) return false;
  out.assign(static_cast<size_t>(size), '\0');
  size_t got = 0;
  if (!file.Read(out.data(), out.size(), got) || got != out.size()) return false;
  return true;
}

bool DecryptFromCompoundFile(CCompoundFile& file, std::string_view password,
                             std::string& package) {
  std::string info;
  if (!ReadWholeStream(file, "EncryptionInfo", info)) return false;

  CDocumentCrypt crypt;
  // A refused password leaves none, which makes the check below fail.
  crypt.SetPassword(password);
  if (!crypt.ParseEncryptionInfo(CDocumentCrypt::kEncryptionInfoStream,
                                 reinterpret_cast<const uint8_t*>(info.data()), info.size()))
    return false;
  if (!crypt.VerifyPassword()) return false;
  if (!crypt.MakeBlockKey(0)) return false;

  // EncryptedPackage: the plain size (64 bits), then the cipher text of the
  // whole zip archive, padded to the cipher's block size (and possibly past
  // it).
  if (!file.OpenStream("EncryptedPackage")) return false;
  uint64_t streamSize = file.StreamSize();
  if (streamSize < 8 || streamSize > file.FileSize()) return false;
  uint8_t sizeField[8];
  size_t got = 0;
  if (!file.Read(sizeField, sizeof sizeField, got) || got != sizeof sizeField) return false;
  uint64_t plainSize = Read64(sizeField);
  uint64_t held = streamSize - 8;
  if (plainSize > held) return false;
  // Only the blocks that cover the plain size are decrypted; trailing padding
  // is left alone.
  uint64_t block = crypt.CipherBlockSize();
  if (block == 0) return false;
  uint64_t needed = (plainSize + block - 1) / block * block;
  if (needed > held) return false;

  std::string plain(static_cast<size_t>(needed), '\0');
  if (!file.Read(plain.data(), plain.size(), got) || got != plain.size()) return false;
  if (!crypt.Decrypt(reinterpret_cast<uint8_t*>(plain.data()), plain.size())) return false;
  plain.resize(static_cast<size_t>(plainSize));
  package = std::move(plain);
  return true;
}

}  // namespace

bool DecryptPackageFile(const std::string& path, std::string_view password,
                        std::string& package) {
  try {
    CCompoundFile file;
    if (!file.Open(path)) return false;
    return DecryptFromCompoundFile(file, password, package);
  } catch (...) {  // std::bad_alloc: nothing throws across this interface
    return false;
  }
}

bool DecryptPackageBytes(std::string_view compoundFile, std::string_view password,
                         std::string& package) {
  try {
    CCompoundFile file;
    if (!file.OpenMemory(compoundFile)) return false;
    return DecryptFromCompoundFile(file, password, package);
  } catch (...) {
    return false;
  }
}

// --- CDocumentCrypt ----------------------------------------------------------

CDocumentCrypt::CDocumentCrypt() = default;

CDocumentCrypt::~CDocumentCrypt() {
  ReleaseHandles();
  WipePassword();
  WipeObject(m_byPasswordHash);
  WipeObject(m_byBlockHash);
}

void CDocumentCrypt::ReleaseHandles() {
  WipeObject(m_key);
  m_bHasKey = false;
}

void CDocumentCrypt::WipePassword() {
  WipeObject(m_szPassword);
  m_nPasswordLength = 0;
}

bool CDocumentCrypt::IsAes() const {
  return m_nAlgId == kAlgAes128 || m_nAlgId == kAlgAes192 || m_nAlgId == kAlgAes256;
}

size_t CDocumentCrypt::CipherBlockSize() const {
  if (IsAes()) return AES_BLOCK_SIZE;
  if (m_nAlgId == kAlgRc4) return 1;
  return 0;
}

bool CDocumentCrypt::SetPassword(std::string_view password) {
  WipePassword();
  if (password.empty() || Utf16Length(password) >= kMaxPasswordUnits) return false;
  // Encode straight into the fixed buffer so that no other copy exists.
  size_t units = 0;
  size_t pos = 0;
  while (pos < password.size()) {
    char32_t cp = DecodeUtf8(password, pos);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      m_szPassword[units++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      m_szPassword[units++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      m_szPassword[units++] = static_cast<char16_t>(cp);
    }
  }
  m_nPasswordLength = static_cast<uint32_t>(units);
  return true;
}

bool CDocumentCrypt::ParseEncryptionInfo(uint16_t kind, const uint8_t* bytes, size_t count) {
  m_nState = StateNone;
  ReleaseHandles();
  m_nInfoKind = kind;
  m_nMajorVersion = m_nMinorVersion = 0;
  m_nFlags = m_nHeaderSize = m_nHeaderFlags = m_nSizeExtra = 0;
  m_nAlgId = m_nAlgIdHash = m_nKeySize = m_nProviderType = 0;
  m_nSaltSize = m_nVerifierHashSize = 0;
  std::memset(m_bySalt, 0, sizeof m_bySalt);
  std::memset(m_byEncryptedVerifier, 0, sizeof m_byEncryptedVerifier);
  std::memset(m_byEncryptedVerifierHash, 0, sizeof m_byEncryptedVerifierHash);
  m_strProviderName.clear();

  if (kind != kEncryptionInfoStream || bytes == nullptr || count < 4) return false;
  m_nMajorVersion = Read16(bytes);
  m_nMinorVersion = Read16(bytes + 2);
  if (m_nMajorVersion == 0) return false;

  if (m_nMajorVersion == 1) {
    // RC4 with MD5, the scheme of the binary formats: fixed 52-byte layout.
    if (count != 52) return false;
    m_nAlgId = kAlgRc4;
    m_nAlgIdHash = kAlgMd5;
    m_nKeySize = 128;
    m_nProviderType = 1;
    m_nSaltSize = 16;
    m_nVerifierHashSize = 16;
    std::memcpy(m_bySalt, bytes + 4, 16);
    std::memcpy(m_byEncryptedVerifier, bytes + 20, 16);
    std::memcpy(m_byEncryptedVerifierHash, bytes + 36, 16);
    m_nState = StateParsed;
    return true;
  }

  // Agile Encryption (4.4) keeps its parameters as XML: not supported.
  if (m_nMajorVersion == 4 && m_nMinorVersion == 4) return false;

  // Standard layout: Flags, EncryptionHeaderSize, EncryptionHeader,
  // EncryptionVerifier.
  if (!Inside(0, 12, count)) return false;
  m_nFlags = Read32(bytes + 4);
  m_nHeaderSize = Read32(bytes + 8);
  const uint64_t header = 12;
  if (m_nHeaderSize < 32 || !Inside(header, m_nHeaderSize, count)) return false;
  m_nHeaderFlags = Read32(bytes + header);
  m_nAlgId = Read32(bytes + header + 8);
  m_nAlgIdHash = Read32(bytes + header + 12);
  m_nKeySize = Read32(bytes + header + 16);
  m_nProviderType = Read32(bytes + header + 20);

  // CSPName: UTF-16LE up to its NUL, inside the header; kept only when
  // shorter than 256 units.
  try {
    std::u16string name;
    for (uint64_t at = header + 32; at + 2 <= header + m_nHeaderSize && name.size() < 256; at += 2) {
      char16_t unit = static_cast<char16_t>(Read16(bytes + at));
      if (unit == 0) break;
      name.push_back(unit);
    }
    if (name.size() < 256) m_strProviderName = Utf16ToUtf8(name);
  } catch (...) {  // the name is never used: going without it is harmless
    m_strProviderName.clear();
  }

  // EncryptionVerifier.
  uint64_t at = header + m_nHeaderSize;
  if (!Inside(at, 4, count)) return false;
  m_nSaltSize = Read32(bytes + at);
  if (m_nSaltSize > 16) return false;
  at += 4;
  if (!Inside(at, 2ull * m_nSaltSize + 4, count)) return false;
  std::memcpy(m_bySalt, bytes + at, m_nSaltSize);
  std::memcpy(m_byEncryptedVerifier, bytes + at + m_nSaltSize, m_nSaltSize);
  at += 2ull * m_nSaltSize;
  m_nVerifierHashSize = Read32(bytes + at);
  at += 4;
  // AES pads the 20-byte hash to two blocks; RC4 stores it as it is.
  uint32_t hashBytes = 32;
  if (m_nAlgId == kAlgRc4) {
    if (m_nVerifierHashSize > 32) return false;
    hashBytes = m_nVerifierHashSize;
  }
  if (!Inside(at, hashBytes, count)) return false;
  std::memcpy(m_byEncryptedVerifierHash, bytes + at, hashBytes);
  m_nState = StateParsed;
  return true;
}

size_t CDocumentCrypt::HashData(const uint8_t* data, size_t size, uint8_t* out) const {
  return HashData2(data, size, nullptr, 0, out);
}

size_t CDocumentCrypt::HashData2(const uint8_t* first, size_t firstSize, const uint8_t* second,
                                 size_t secondSize, uint8_t* out) const {
  if (m_nAlgIdHash == kAlgSha1) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    if (firstSize != 0) sha1_update(&ctx, firstSize, first);
    if (secondSize != 0) sha1_update(&ctx, secondSize, second);
    sha1_digest(&ctx, kSha1Size, out);
    WipeObject(ctx);
    return kSha1Size;
  }
  if (m_nAlgIdHash == kAlgMd5) {
    md5_ctx ctx;
    md5_init(&ctx);
    if (firstSize != 0) md5_update(&ctx, firstSize, first);
    if (secondSize != 0) md5_update(&ctx, secondSize, second);
    md5_digest(&ctx, kMd5Size, out);
    WipeObject(ctx);
    return kMd5Size;
  }
  return 0;
}

bool CDocumentCrypt::MakeKeySha1() {
  if (m_nAlgIdHash != kAlgSha1) return false;
  uint8_t utf16le[2 * kMaxPasswordUnits];
  for (uint32_t i = 0; i < m_nPasswordLength; ++i) {
    utf16le[2 * i] = static_cast<uint8_t>(m_szPassword[i]);
    utf16le[2 * i + 1] = static_cast<uint8_t>(m_szPassword[i] >> 8);
  }
  uint8_t hash[kSha1Size];
  HashData2(m_bySalt, m_nSaltSize, utf16le, 2u * m_nPasswordLength, hash);
  Wipe(utf16le, sizeof utf16le);
  // Standard Encryption (AES) iterates the hash; the CryptoAPI RC4 scheme
  // never does.
  if (IsAes()) {
    uint8_t iterator[4];
    for (uint32_t i = 0; i < kSpinCount; ++i) {
      Write32(iterator, i);
      HashData2(iterator, sizeof iterator, hash, sizeof hash, hash);
    }
  }
  std::memcpy(m_byPasswordHash, hash, sizeof hash);
  Wipe(hash, sizeof hash);
  return true;
}

bool CDocumentCrypt::MakeKeyMd5() {
  if (m_nAlgIdHash != kAlgMd5) return false;
  uint8_t utf16le[2 * kMaxPasswordUnits];
  for (uint32_t i = 0; i < m_nPasswordLength; ++i) {
    utf16le[2 * i] = static_cast<uint8_t>(m_szPassword[i]);
    utf16le[2 * i + 1] = static_cast<uint8_t>(m_szPassword[i] >> 8);
  }
  uint8_t first[kMd5Size];
  HashData(utf16le, 2u * m_nPasswordLength, first);
  Wipe(utf16le, sizeof utf16le);
  // 16 copies of (the first 5 bytes of the hash, the 16-byte salt).
  uint8_t buffer[16 * 21];
  for (size_t i = 0; i < 16; ++i) {
    std::memcpy(buffer + 21 * i, first, 5);
    std::memcpy(buffer + 21 * i + 5, m_bySalt, 16);
  }
  uint8_t second[kMd5Size];
  HashData(buffer, sizeof buffer, second);
  std::memset(m_byPasswordHash, 0, sizeof m_byPasswordHash);
  std::memcpy(m_byPasswordHash, second, 5);
  Wipe(first, sizeof first);
  Wipe(buffer, sizeof buffer);
  Wipe(second, sizeof second);
  return true;
}

bool CDocumentCrypt::VerifyPassword() {
  if (m_nState < StateParsed || m_nPasswordLength == 0) {
    WipePassword();
    return false;
  }
  bool hashed = m_nMajorVersion == 1 ? MakeKeyMd5() : MakeKeySha1();
  // The password is needed no longer: only its hash derives keys.
  WipePassword();
  if (!hashed) return false;
  m_nState = StateHashed;
  if (m_nAlgId == 0) return false;
  if (!MakeBlockKey(0)) return false;

  uint8_t verifier[16];
  uint8_t verifierHash[32];
  std::memcpy(verifier, m_byEncryptedVerifier, sizeof verifier);
  std::memcpy(verifierHash, m_byEncryptedVerifierHash, sizeof verifierHash);
  size_t hashBytes = m_nAlgId == kAlgRc4 ? m_nVerifierHashSize : 32;
  uint8_t expected[kSha1Size];
  bool ok = Decrypt(verifier, m_nSaltSize) && Decrypt(verifierHash, hashBytes) &&
            HashData(verifier, m_nSaltSize, expected) == m_nVerifierHashSize &&
            std::memcmp(expected, verifierHash, m_nVerifierHashSize) == 0;
  Wipe(verifier, sizeof verifier);
  Wipe(verifierHash, sizeof verifierHash);
  Wipe(expected, sizeof expected);
  if (!ok) return false;
  m_nState = StateVerified;
  return true;
}

bool CDocumentCrypt::MakeBlockKey(uint32_t block) {
  if (m_nState < StateHashed) return false;
  // The password hash is 5 bytes in the RC4/MD5 scheme, a whole SHA-1 hash
  // otherwise; the block hash must be as long as the verifier hash.
  size_t hashLength = m_nMajorVersion == 1 ? 5 : kSha1Size;
  size_t expected = m_nAlgIdHash == kAlgMd5 ? kMd5Size : kSha1Size;
  if (m_nVerifierHashSize != expected) return false;
  uint8_t blockBytes[4];
  Write32(blockBytes, block);
  uint8_t hash[kSha1Size];
  size_t got = HashData2(m_byPasswordHash, hashLength, blockBytes, sizeof blockBytes, hash);
  if (got != m_nVerifierHashSize) {
    Wipe(hash, sizeof hash);
    return false;
  }
  std::memset(m_byBlockHash, 0, sizeof m_byBlockHash);
  std::memcpy(m_byBlockHash, hash, got);
  Wipe(hash, sizeof hash);
  return DeriveKey();
}

bool CDocumentCrypt::DeriveKey() {
  ReleaseHandles();
  size_t hashSize = m_nAlgIdHash == kAlgMd5 ? kMd5Size : kSha1Size;
  if (IsAes()) {
    uint32_t bits = m_nAlgId == kAlgAes128 ? 128 : m_nAlgId == kAlgAes192 ? 192 : 256;
    // A key size of 0 takes the algorithm's own; any other must match it.
    if (m_nKeySize != 0 && m_nKeySize != bits) return false;
    // X1 = H(0x36 x 64 ^ Hfinal), X2 = H(0x5C x 64 ^ Hfinal); the key is the
    // start of X1 || X2.
    uint8_t pad[64];
    uint8_t derived[2 * kSha1Size];
    std::memset(pad, 0x36, sizeof pad);
    for (size_t i = 0; i < hashSize; ++i) pad[i] ^= m_byBlockHash[i];
    HashData(pad, sizeof pad, derived);
    std::memset(pad, 0x5C, sizeof pad);
    for (size_t i = 0; i < hashSize; ++i) pad[i] ^= m_byBlockHash[i];
    HashData(pad, sizeof pad, derived + hashSize);
    if (bits == 128) aes128_set_decrypt_key(&m_key.aes128, derived);
    else if (bits == 192) aes192_set_decrypt_key(&m_key.aes192, derived);
    else aes256_set_decrypt_key(&m_key.aes256, derived);
    Wipe(pad, sizeof pad);
    Wipe(derived, sizeof derived);
    m_bHasKey = true;
    return true;
  }
  if (m_nAlgId == kAlgRc4) {
    // A key size of 0 means 40 bits; CryptoAPI RC4 keys are 40 to 128 bits
    // in steps of 8, and a 40-bit key is padded with zeros to 16 bytes.
    uint32_t bits = m_nKeySize == 0 ? 40 : m_nKeySize;
    if (bits < 40 || bits > 128 || bits % 8 != 0 || bits / 8 > hashSize) return false;
    uint8_t key[16] = {};
    size_t keyBytes = bits / 8;
    std::memcpy(key, m_byBlockHash, keyBytes);
    arcfour_set_key(&m_key.rc4, bits == 40 ? 16 : keyBytes, key);
    Wipe(key, sizeof key);
    m_bHasKey = true;
    return true;
  }
  return false;
}

bool CDocumentCrypt::Decrypt(uint8_t* bytes, size_t count) {
  if (!m_bHasKey) return false;
  if (count == 0) return true;
  if (bytes == nullptr) return false;
  if (IsAes()) {
    if (count % AES_BLOCK_SIZE != 0) return false;
    if (m_nAlgId == kAlgAes128) aes128_decrypt(&m_key.aes128, count, bytes, bytes);
    else if (m_nAlgId == kAlgAes192) aes192_decrypt(&m_key.aes192, count, bytes, bytes);
    else aes256_decrypt(&m_key.aes256, count, bytes, bytes);
    return true;
  }
  if (m_nAlgId == kAlgRc4) {
    arcfour_crypt(&m_key.rc4, count, bytes, bytes);
    return true;
  }
  return false;
}

}  // namespace Tabulo
