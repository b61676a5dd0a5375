/*
 * Decrypts password-protected packages from end to end and also drives the two layers below, the
 * compound file reader and CDocumentCrypt, on their own. The order is fixed: EncryptionInfo is
 * parsed, a password is set and verified, and then EncryptedPackage is decrypted. Most failure
 * cases take the good streams of the AES-128 fixture, change one thing and pack them into a new
 * container in memory. A failed decryption must return false and leave the caller's output as it
 * was. Standard Encryption cannot notice changed cipher text, so some damaged inputs are expected
 * to succeed with other bytes.
 */
#include "package/CompoundFile.h"
#include "package/DocumentCrypt.h"

#include "support/Fixtures.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace Tabulo;
using namespace TabuloTest;

namespace {

// Shared by the three Standard fixtures below; the Agile fixture is tried with a different one.
const char kPassword[] = "Tabulo-Test";
const char* const kStandardFixtures[] = {"standard-aes128.xlsx", "standard-aes192.xlsx",
                                         "standard-aes256.xlsx"};

std::string Encrypted(const std::string& name) { return FixtureDir("encrypted") + "/" + name; }
// The reference for the Standard fixtures, which must decrypt to exactly these bytes, not merely
// to an equivalent archive.
std::string PlainBytes() { return ReadFileBytes(Encrypted("plain.xlsx")); }

// Takes two hex digits per byte, so "3800" becomes 0x38 and a zero byte. A last odd digit is
// dropped, and a pair that does not start with a hex digit makes std::stoi throw.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Reads one whole stream of a compound file through the layer under test.
std::string ReadStream(const std::string& compound, const std::string& name) {
  CCompoundFile file;
  // Failure and an empty stream both come back as an empty string, so callers that rely on the
  // content check its size first.
  if (!file.OpenMemory(compound) || !file.OpenStream(name)) return {};
  std::string out(file.StreamSize(), '\0');
  size_t got = 0;
  // One call must deliver the whole stream; a short read counts as failure, not as a shorter
  // stream.
  if (!file.Read(out.data(), out.size(), got) || got != out.size()) return {};
  return out;
}

// Writes a compound file with the given streams at its root (libgsf's writer,
// independent of the reader under test). A name ending in "/" makes an empty
// storage (a folder) of that name instead.
std::string BuildCompoundFile(const std::vector<std::pair<std::string, std::string>>& streams) {
  // The outfile takes its own reference to the sink, so the sink outlives the outfile and can
  // still be read after the outfile is released. Both references are dropped here.
  GsfOutput* sink = gsf_output_memory_new();
  GsfOutfile* outfile = gsf_outfile_msole_new(sink);
  for (const auto& [name, data] : streams) {
    const bool storage = !name.empty() && name.back() == '/';
    const std::string childName = storage ? name.substr(0, name.size() - 1) : name;
    // The last argument asks for a storage instead of a stream. The cases pair such names with
    // empty data, so the write below adds nothing to it.
    GsfOutput* child = gsf_outfile_new_child(outfile, childName.c_str(), storage);
    gsf_output_write(child, data.size(), reinterpret_cast<const guint8*>(data.data()));
    gsf_output_close(child);
    g_object_unref(child);
  }
  // Closing the outfile writes the directory and the allocation tables, so the bytes are complete
  // only from here on. Each child has to be closed before this.
  gsf_output_close(GSF_OUTPUT(outfile));
  g_object_unref(outfile);
  // The pointer belongs to the sink, so the bytes are copied before the sink is released.
  const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
  std::string out(reinterpret_cast<const char*>(bytes), static_cast<size_t>(gsf_output_size(sink)));
  g_object_unref(sink);
  return out;
}

// Builds the size field that opens an EncryptedPackage stream, low byte first on any host: 100
// becomes 0x64 followed by seven zero bytes.
std::string Le64(uint64_t value) {
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(value >> (8 * i));
  return out;
}

// Hands over the string's exact length, so the parser must refuse a field that would run past it.
bool Parse(CDocumentCrypt& crypt, const std::string& info) {
  return crypt.ParseEncryptionInfo(CDocumentCrypt::kEncryptionInfoStream,
                                   reinterpret_cast<const uint8_t*>(info.data()), info.size());
}

}  // namespace

TEST(DocumentCrypt, StandardPackagesDecryptToThePlainPackage) {
  const std::string plain = PlainBytes();
  std::vector<ZipEntry> plainEntries;
  ASSERT_TRUE(ReadZip(Encrypted("plain.xlsx"), plainEntries));
  for (const char* name : kStandardFixtures) {
    SCOPED_TRACE(name);
    std::string fromFile, fromBytes;
    // The path and the in-memory entry points must agree, so each fixture goes through both.
    ASSERT_TRUE(DecryptPackageFile(Encrypted(name), kPassword, fromFile));
    ASSERT_TRUE(DecryptPackageBytes(ReadFileBytes(Encrypted(name)), kPassword, fromBytes));
    // Comparing inside EXPECT_TRUE keeps whole binary packages out of the failure message, which
    // EXPECT_EQ would print.
    EXPECT_TRUE(fromFile == plain);
    EXPECT_TRUE(fromBytes == plain);

    // The decrypted bytes are a zip archive with exactly the parts of the
    // plain package.
    TempDir dir;
    // ReadZip works on a path, so the decrypted bytes go through a temporary file.
    ASSERT_TRUE(WriteFileBytes(dir.File("decrypted.xlsx"), fromBytes));
    std::vector<ZipEntry> entries;
    ASSERT_TRUE(ReadZip(dir.File("decrypted.xlsx"), entries));
    ASSERT_EQ(entries.size(), plainEntries.size());
    // Entries are compared by index, so the order of the parts has to match too.
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].name, plainEntries[i].name);
      EXPECT_TRUE(entries[i].data == plainEntries[i].data) << entries[i].name;
    }
  }
}

TEST(DocumentCrypt, EncryptionInfoOfTheStandardPackages) {
  struct Case { const char* file; uint32_t algId; uint32_t keySize; };
  const Case cases[] = {{"standard-aes128.xlsx", CDocumentCrypt::kAlgAes128, 128},
                        {"standard-aes192.xlsx", CDocumentCrypt::kAlgAes192, 192},
                        {"standard-aes256.xlsx", CDocumentCrypt::kAlgAes256, 256}};
  // Walks one object through its states: a good parse gives StateParsed, and a matching password
  // moves it on to StateVerified.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CDocumentCrypt crypt;
    ASSERT_TRUE(Parse(crypt, ReadStream(ReadFileBytes(Encrypted(c.file)), "EncryptionInfo")));
    EXPECT_EQ(crypt.State(), CDocumentCrypt::StateParsed);
    EXPECT_EQ(crypt.AlgId(), c.algId);
    EXPECT_EQ(crypt.AlgIdHash(), CDocumentCrypt::kAlgSha1);
    EXPECT_EQ(crypt.KeySize(), c.keySize);
    // The AES block is 16 bytes whatever the key size, so the three fixtures agree here.
    EXPECT_EQ(crypt.CipherBlockSize(), 16u);
    EXPECT_TRUE(crypt.SetPassword(kPassword));
    EXPECT_TRUE(crypt.VerifyPassword());
    EXPECT_EQ(crypt.State(), CDocumentCrypt::StateVerified);
    // The password was wiped once hashed: a second check has none.
    EXPECT_FALSE(crypt.VerifyPassword());
  }
}

TEST(DocumentCrypt, RefusedPasswordsLeaveTheOutputAlone) {
  std::string emoji256;  // 128 code points above U+FFFF: 256 UTF-16 units
  for (int i = 0; i < 128; ++i) emoji256 += "\xF0\x9F\x98\x80";
  // Two kinds of refusal are mixed here. The empty and the 256-unit passwords are turned down for
  // their length, while the other three have an allowed length and fail against the verifier. Both
  // must look the same to the caller.
  const std::string cases[] = {"tabulo-test", "Tabulo-Test ", "", std::string(256, 'a'), emoji256,
                               std::string(255, 'a')};
  const std::string bytes = ReadFileBytes(Encrypted("standard-aes128.xlsx"));
  for (const std::string& password : cases) {
    SCOPED_TRACE(password.substr(0, 16) + " (" + std::to_string(password.size()) + " bytes)");
    std::string out = "untouched";
    EXPECT_FALSE(DecryptPackageBytes(bytes, password, out));
    EXPECT_EQ(out, "untouched");
  }
}

// The limit is 1 to 255 UTF-16 units, not bytes: emoji255 takes 1 + 127 * 4 = 509 bytes and is
// accepted, while 256 ASCII letters are refused. No header has to be parsed first.
TEST(DocumentCrypt, PasswordLengthCountsUtf16Units) {
  std::string emoji255 = "a";  // 1 + 127 * 2 = 255 units
  for (int i = 0; i < 127; ++i) emoji255 += "\xF0\x9F\x98\x80";
  struct Case { std::string password; bool accepted; };
  const Case cases[] = {{"x", true},
                        {std::string(255, 'a'), true},
                        {emoji255, true},
                        {std::string(256, 'a'), false},
                        {emoji255 + "b", false},
                        {"", false}};
  for (const Case& c : cases) {
    CDocumentCrypt crypt;
    EXPECT_EQ(crypt.SetPassword(c.password), c.accepted) << c.password.size() << " bytes";
  }
}

// Agile packages are compound files with the same two stream names, so the refusal has to come
// from the version at the start of EncryptionInfo.
TEST(DocumentCrypt, AgileEncryptionIsRefused) {
  const std::string bytes = ReadFileBytes(Encrypted("agile.xlsx"));
  std::string out;
  EXPECT_FALSE(DecryptPackageBytes(bytes, "Password1234_", out));
  EXPECT_FALSE(DecryptPackageFile(Encrypted("agile.xlsx"), "Password1234_", out));
  EXPECT_TRUE(out.empty());

  const std::string info = ReadStream(bytes, "EncryptionInfo");
  ASSERT_GE(info.size(), 4u);
  // Major and minor version are both 4, each stored as 16 bits with the low byte first. The
  // explicit length is needed because the literal contains zero bytes, where the string would
  // otherwise end.
  EXPECT_EQ(info.substr(0, 4), std::string("\x04\x00\x04\x00", 4));
  CDocumentCrypt crypt;
  EXPECT_FALSE(Parse(crypt, info));
  EXPECT_EQ(crypt.State(), CDocumentCrypt::StateNone);
}

TEST(CompoundFile, SignatureTellsCompoundFilesFromZipPackages) {
  struct Case { std::string path; bool compound; };
  const Case cases[] = {{Encrypted("plain.xlsx"), false},
                        {Encrypted("agile-plain.xlsx"), false},
                        {Encrypted("standard-aes128.xlsx"), true},
                        {Encrypted("agile.xlsx"), true}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a call that succeeds without setting it is
    // caught.
    bool compound = !c.compound;
    ASSERT_TRUE(ReadCompoundFileSignature(c.path, compound)) << c.path;
    EXPECT_EQ(compound, c.compound) << c.path;
    EXPECT_EQ(HasCompoundFileSignature(ReadFileBytes(c.path)), c.compound) << c.path;
  }
  // A file that cannot be opened must leave the answer alone, so true has to survive the failed
  // call.
  bool compound = true;
  EXPECT_FALSE(ReadCompoundFileSignature(Encrypted("no-such-file.xlsx"), compound));
  EXPECT_TRUE(compound);
  EXPECT_FALSE(HasCompoundFileSignature(""));
  // The first signature byte alone is not enough; input shorter than the signature is simply no
  // compound file.
  EXPECT_FALSE(HasCompoundFileSignature("\xD0"));

  // A zip package is no compound file to the reader either.
  CCompoundFile file;
  EXPECT_FALSE(file.Open(Encrypted("plain.xlsx")));
  EXPECT_FALSE(file.OpenMemory(PlainBytes()));
  std::string out;
  // A plain package is an error here, not something passed through, so a caller has to tell the
  // two kinds apart by the signature first.
  EXPECT_FALSE(DecryptPackageFile(Encrypted("plain.xlsx"), kPassword, out));
  EXPECT_FALSE(DecryptPackageFile(Encrypted("no-such-file.xlsx"), kPassword, out));
}

TEST(CompoundFile, StreamsAreReadInPiecesOneAtATime) {
  const std::string bytes = ReadFileBytes(Encrypted("standard-aes128.xlsx"));
  CCompoundFile file;
  // Starts nonzero to show that a failed Read sets the count to 0.
  size_t got = 7;
  char buffer[100];
  EXPECT_FALSE(file.OpenStream("EncryptionInfo"));  // no file open
  EXPECT_FALSE(file.Read(buffer, sizeof buffer, got));
  EXPECT_EQ(got, 0u);

  ASSERT_TRUE(file.Open(Encrypted("standard-aes128.xlsx")));
  EXPECT_EQ(file.FileSize(), bytes.size());
  EXPECT_FALSE(file.OpenStream("NoSuchStream"));
  ASSERT_TRUE(file.OpenStream("EncryptedPackage"));
  const uint64_t size = file.StreamSize();
  EXPECT_GT(size, 8u);
  EXPECT_LE(size, file.FileSize());
  // The loop stops both at the end of the stream and on a failed read; comparing the total with
  // StreamSize tells the two apart. The small buffer forces many reads, so the position must carry
  // over between them.
  std::string whole;
  while (file.Read(buffer, sizeof buffer, got) && got > 0) whole.append(buffer, got);
  EXPECT_EQ(whole.size(), size);
  EXPECT_TRUE(whole == ReadStream(bytes, "EncryptedPackage"));

  ASSERT_TRUE(file.OpenStream("EncryptionInfo"));  // replaces the open stream
  // The two streams differ in length, so this shows that StreamSize now describes the new one.
  EXPECT_NE(file.StreamSize(), size);
  EXPECT_TRUE(file.CloseStream());
  // Closing what is already closed reports false, for the stream here and for the file below.
  EXPECT_FALSE(file.CloseStream());
  EXPECT_FALSE(file.Read(buffer, sizeof buffer, got));
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Close());
}

TEST(DocumentCrypt, EncryptedPackageSizeFieldIsEnforced) {
  const std::string source = ReadFileBytes(Encrypted("standard-aes128.xlsx"));
  const std::string info = ReadStream(source, "EncryptionInfo");
  const std::string package = ReadStream(source, "EncryptedPackage");
  ASSERT_GT(package.size(), 64u);
  const std::string plain = PlainBytes();
  // Fixes the layout the cases rely on: eight bytes with the plain size, then the cipher text. The
  // size is needed because block padding makes the cipher text longer than the package.
  ASSERT_EQ(package.substr(0, 8), Le64(plain.size()));
  const std::string cipher = package.substr(8);

  struct Case {
    const char* what;
    std::string stream;
    bool ok;
    std::string want;
  };
  // The announced size decides the output length and must not exceed the cipher text. The 48 bytes
  // of padding are three whole AES blocks and are ignored, while dropping 5 bytes leaves a partial
  // block and fails. Announcing nothing is valid and gives an empty result. The largest size would
  // wrap to 7 if the eight bytes of the field were added to it.
  const Case cases[] = {
      {"as written", package, true, plain},
      {"padded past its size", package + std::string(48, '\x5A'), true, plain},
      {"announcing less: cut to the size", Le64(100) + cipher, true, plain.substr(0, 100)},
      {"announcing nothing", Le64(0) + cipher, true, ""},
      {"announcing one byte more than it holds", Le64(cipher.size() + 1) + cipher, false, ""},
      {"announcing a huge size", Le64(~0ull) + cipher, false, ""},
      {"cipher text cut inside the last block", package.substr(0, package.size() - 5), false, ""},
      {"only the size field", package.substr(0, 8), false, ""},
      {"shorter than the size field", package.substr(0, 7), false, ""},
      {"empty", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // EncryptionInfo stays intact, so the password verifies and the outcome depends on the package
    // stream alone.
    const std::string compound =
        BuildCompoundFile({{"EncryptionInfo", info}, {"EncryptedPackage", c.stream}});
    // The marker separates success with an empty package, which clears it, from failure, which
    // must keep it.
    std::string out = "untouched";
    EXPECT_EQ(DecryptPackageBytes(compound, kPassword, out), c.ok);
    EXPECT_TRUE(out == (c.ok ? c.want : std::string("untouched")));
  }
}

TEST(DocumentCrypt, MissingOrDamagedStreamsFail) {
  const std::string source = ReadFileBytes(Encrypted("standard-aes128.xlsx"));
  const std::string info = ReadStream(source, "EncryptionInfo");
  const std::string package = ReadStream(source, "EncryptedPackage");
  std::string flipped = package;
  // Offset 100 is byte 92 of the cipher text, well past the size field, so the announced length
  // stays right and only the content changes.
  flipped[100] ^= 0x01;  // inside the cipher text: decrypts, but to other bytes
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> streams;
  };
  // Stream names are matched with their case, so "encryptioninfo" does not count. A storage under
  // the right name is not taken for a stream.
  const Case cases[] = {
      {"no EncryptionInfo", {{"EncryptedPackage", package}}},
      {"no EncryptedPackage", {{"EncryptionInfo", info}}},
      {"EncryptionInfo cut short", {{"EncryptionInfo", info.substr(0, info.size() - 1)}, {"EncryptedPackage", package}}},
      {"EncryptionInfo empty", {{"EncryptionInfo", ""}, {"EncryptedPackage", package}}},
      {"streams under other names", {{"encryptioninfo", info}, {"EncryptedPackage", package}}},
      {"EncryptionInfo a storage, not a stream", {{"EncryptionInfo/", ""}, {"EncryptedPackage", package}}},
      {"EncryptedPackage a storage, not a stream", {{"EncryptionInfo", info}, {"EncryptedPackage/", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    // The password is the right one, so each refusal comes from the streams.
    EXPECT_FALSE(DecryptPackageBytes(BuildCompoundFile(c.streams), kPassword, out));
  }
  std::string out;
  ASSERT_TRUE(DecryptPackageBytes(
      BuildCompoundFile({{"EncryptionInfo", info}, {"EncryptedPackage", flipped}}), kPassword, out));
  EXPECT_FALSE(out == PlainBytes());  // no integrity check in Standard Encryption
}

// Truncated and corrupted compound files fail, or at worst decrypt to other
// bytes (Standard Encryption has no integrity check); the reader never
// crashes or reads out of bounds (the sanitizer build runs this too).
TEST(DocumentCrypt, BrokenCompoundFilesFailCleanly) {
  const std::string source = ReadFileBytes(Encrypted("standard-aes128.xlsx"));
  // The cuts cluster around the end of the signature (8 bytes) and of the header (512 bytes),
  // where a reader is most likely to run past its input. Losing just the last byte of the file
  // must fail as well.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{8}, size_t{76}, size_t{511}, size_t{512},
                     size_t{513}, size_t{1024}, size_t{2048}, source.size() / 2, source.size() - 512,
                     source.size() - 1}) {
    std::string out;
    EXPECT_FALSE(DecryptPackageBytes(source.substr(0, cut), kPassword, out)) << "cut at " << cut;
  }
  std::vector<std::string> corrupted;
  // The header fields (sector shift, FAT and directory locations)...
  for (size_t at : {size_t{0x1E}, size_t{0x2C}, size_t{0x30}, size_t{0x3C}, size_t{0x44}, size_t{0x4C}}) {
    // Each position gives two files: one with four bytes set to 0xFF, for an extreme value, and
    // one with a single byte changed, for a value that may still look plausible.
    std::string bad = source;
    for (size_t i = 0; i < 4; ++i) bad[at + i] = '\xFF';
    corrupted.push_back(bad);
    bad = source;
    bad[at] ^= 0x55;
    corrupted.push_back(bad);
  }
  // ...and every sector in turn.
  for (size_t sector = 512; sector + 512 <= source.size(); sector += 512) {
    std::string bad = source;
    // Changes the low byte of each 32-bit little-endian word, so a sector of allocation entries
    // gets wrong links throughout.
    for (size_t i = 0; i < 512; i += 4) bad[sector + i] = '\xFE';
    corrupted.push_back(bad);
  }
  // A damaged file that still decrypts gives exactly the size its package
  // stream announces, which never passes the cipher text the stream holds.
  size_t decrypted = 0;
  for (size_t i = 0; i < corrupted.size(); ++i) {
    std::string out;
    // A refusal is a good outcome here; only files that still decrypt are measured below.
    if (!DecryptPackageBytes(corrupted[i], kPassword, out)) continue;
    ++decrypted;
    // The stream is read again from the damaged file, since the damage may have changed the size
    // field itself.
    const std::string package = ReadStream(corrupted[i], "EncryptedPackage");
    ASSERT_GE(package.size(), 8u) << "case " << i;
    uint64_t announced = 0;
    // Runs from the highest byte down, because the field is stored low byte first. The cast keeps
    // bytes above 0x7F from being sign-extended.
    for (int b = 7; b >= 0; --b) announced = (announced << 8) | static_cast<uint8_t>(package[b]);
    EXPECT_EQ(out.size(), announced) << "case " << i;
    EXPECT_LE(out.size(), package.size() - 8) << "case " << i;
  }
  // Damage to sectors of cipher text alone goes unnoticed.
  EXPECT_GT(decrypted, 0u);
}

TEST(DocumentCrypt, MalformedEncryptionInfoIsRefused) {
  const std::string info =
      ReadStream(ReadFileBytes(Encrypted("standard-aes128.xlsx")), "EncryptionInfo");
  ASSERT_GT(info.size(), 100u);
  // Every field the stream announces must lie inside it.
  for (size_t cut = 0; cut < info.size(); ++cut) {
    CDocumentCrypt crypt;
    EXPECT_FALSE(Parse(crypt, info.substr(0, cut))) << "cut at " << cut;
  }
  // The header size stands at offset 8, after the version and the flags. Two of its four bytes are
  // enough for this fixture.
  const uint32_t headerSize = static_cast<uint8_t>(info[8]) | (static_cast<uint8_t>(info[9]) << 8);
  // The header begins at offset 12, after its size field, and the verifier follows it directly,
  // starting with the salt size.
  const size_t verifier = 12 + headerSize;
  // Returns a copy with one 32-bit field replaced, low byte first; the length never changes. At
  // offset 0, 0x00020000 gives the bytes 00 00 02 00, which is major version 0 and minor version
  // 2.
  auto with32 = [&](size_t at, uint32_t value) {
    std::string out = info;
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
    return out;
  };
  struct Case { const char* what; std::string info; };
  // The sizes near 4 GiB are there for the bounds checks: 0xFFFFFFFF plus the four bytes of the
  // salt size field wraps to 3 in 32 bits. The version 1 layout has a fixed length, so 4 + 49 = 53
  // bytes is already wrong.
  const Case cases[] = {
      {"version 0", with32(0, 0x00020000)},
      {"header larger than the stream", with32(8, static_cast<uint32_t>(info.size()))},
      {"header size near 4 GiB", with32(8, 0xFFFFFFF0u)},
      {"header too small for its fields", with32(8, 16)},
      {"salt of 17 bytes", with32(verifier, 17)},
      {"salt size near 4 GiB", with32(verifier, 0xFFFFFFFFu)},
      {"version 1 of another length than 52", std::string("\x01\x00\x01\x00", 4) + std::string(49, 'x')},
      {"version 1 one byte long", std::string("\x01\x00\x01\x00", 4) + std::string(49, 'x') + "yz"},
      {"wrong kind", ""},
  };
  for (const Case& c : cases) {
    CDocumentCrypt crypt;
    EXPECT_FALSE(Parse(crypt, c.info)) << c.what;
    // A refused parse must leave no half-read header behind.
    EXPECT_EQ(crypt.State(), CDocumentCrypt::StateNone) << c.what;
  }
  CDocumentCrypt kind;
  // The bytes are good, so the refusal is due to the stream kind alone.
  EXPECT_FALSE(kind.ParseEncryptionInfo(2, reinterpret_cast<const uint8_t*>(info.data()), info.size()));

  // Parsed, but the scheme cannot be used: the check fails.
  const Case unusable[] = {
      {"no algorithm", with32(12 + 8, 0)},
      {"unknown algorithm", with32(12 + 8, 0x6602)},
      {"MD5 with a Standard header", with32(12 + 12, CDocumentCrypt::kAlgMd5)},
      {"key size other than the algorithm's", with32(12 + 16, 256)},
      {"verifier hash size other than SHA-1's", with32(verifier + 36, 16)},
  };
  for (const Case& c : unusable) {
    CDocumentCrypt crypt;
    ASSERT_TRUE(Parse(crypt, c.info)) << c.what;
    ASSERT_TRUE(crypt.SetPassword(kPassword));
    EXPECT_FALSE(crypt.VerifyPassword()) << c.what;
    EXPECT_NE(crypt.State(), CDocumentCrypt::StateVerified) << c.what;
  }
  // Each object below misses one step of the sequence. A header without a password cannot be
  // verified, and a password without a header gives no algorithm, so deriving a block key and
  // decrypting must fail too.
  CDocumentCrypt noPassword;
  ASSERT_TRUE(Parse(noPassword, info));
  EXPECT_FALSE(noPassword.VerifyPassword());
  CDocumentCrypt unparsed;
  ASSERT_TRUE(unparsed.SetPassword(kPassword));
  EXPECT_FALSE(unparsed.VerifyPassword());
  EXPECT_FALSE(unparsed.MakeBlockKey(0));
  uint8_t block[16] = {};
  EXPECT_FALSE(unparsed.Decrypt(block, sizeof block));
}

// RC4 vectors made with an independent script (Python's hashlib and a plain
// RC4): the CryptoAPI scheme (SHA-1, no iterations, 40-bit keys padded with
// zeros to 16 bytes, key size 0 meaning 40) and the 52-byte version 1 header
// (MD5). The password has a non-ASCII letter, hashed as UTF-16LE.
TEST(DocumentCrypt, Rc4SchemesDecrypt) {
  const std::string password = "Tabulo-Test\xC3\xA4";
  // 56 bytes long, which is the 0x38 that opens each package below.
  const std::string payload = "PK\x03\x04 a small payload that stands in for the zip archive.";
  const std::string csp =
      "4d006900630072006f0073006f0066007400200042006100730065002000430072007900700074006f006700720061"
      "0070006800690063002000500072006f00760069006400650072002000760031002e0030000000";
  // Shared by the first two cases: a key size of 0 stands for 40 bits, so both headers must lead
  // to the same key and the same cipher text.
  const std::string verifierKey40 =
      "1000000010111213141516171819"
      "1a1b1c1d1e1f41453344035059494c344827c7d704b114000000bd6fa0169397fc6b4f83e5d7b330861fd4fc5ae1";
  const std::string packageKey40 =
      "3800000000000000b1af92e38794df9d89fc8ee04b0acb67cde104fe8d62aa986b0854a8861bc636a021111aa3347128"
      "530f6ab8ee37bcaf42a11bc19d088353";
  struct Case {
    const char* what;
    std::string info;
    std::string package;
    // The value as the header states it, so KeySize() returns 0 for the second case although a
    // 40-bit key is used.
    uint32_t keySize;
  };
  const Case cases[] = {
      {"version 2, 40-bit key",
       FromHex("0200020004000000760000000400000000000000016800000480000028000000010000000000000000000000" + csp +
               verifierKey40),
       FromHex(packageKey40), 40},
      {"version 4, key size 0",
       FromHex("0400020004000000760000000400000000000000016800000480000000000000010000000000000000000000" + csp +
               verifierKey40),
       FromHex(packageKey40), 0},
      {"version 3, 128-bit key",
       FromHex("0300020004000000760000000400000000000000016800000480000080000000010000000000000000000000" + csp +
               "1000000010111213141516171819"
               "1a1b1c1d1e1f67ecfc64c46262ff78218b5a1f79be0b140000009a3dbe04540899acb46422db2e84f7b845253635"),
       FromHex("380000000000000097065dc340a6e42bbde94d9d93a471ddeab31aec4afdcf5f90ef93a41bafb79131f87dce87d5bd60"
               "bc16beeaf224e85a5016b8fa3dd6a06b"),
       128},
      {"version 1, MD5",
       FromHex("01000100101112131415161718191a1b1c1d1e1f401fca283c873dd7a4c10aa982a0fb882958d5a497605b4d8aa811e6"
               "6306598f"),
       FromHex("3800000000000000b0f56b8fb843bb036109cc6e0e7d345e3fa8c3e70edc5f31677f1d2904942b4129cddd92c19bb9eb"
               "e7d1b661757d0aa7c91765b0bd502a3d"),
       128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDocumentCrypt crypt;
    ASSERT_TRUE(Parse(crypt, c.info));
    EXPECT_EQ(crypt.AlgId(), CDocumentCrypt::kAlgRc4);
    EXPECT_EQ(crypt.KeySize(), c.keySize);
    // RC4 is a stream cipher, so the cipher text is exactly as long as the payload and needs no
    // padding to whole blocks.
    EXPECT_EQ(crypt.CipherBlockSize(), 1u);

    const std::string compound = BuildCompoundFile({{"EncryptionInfo", c.info}, {"EncryptedPackage", c.package}});
    std::string out;
    ASSERT_TRUE(DecryptPackageBytes(compound, password, out));
    EXPECT_EQ(out, payload);
    // Differs from the right password only in the case of its last letter, so letters beyond ASCII
    // must not be folded or dropped before hashing. The next check leaves that letter out
    // altogether.
    EXPECT_FALSE(DecryptPackageBytes(compound, "Tabulo-Test\xC3\x84", out));  // capital A-umlaut
    EXPECT_FALSE(DecryptPackageBytes(compound, "Tabulo-Test", out));
  }
}
