/*
 * Tests how the computer identity is derived. computerIdentityWithSource walks a sysfs-like tree
 * for disk serials, drive identify data and network adapter addresses. ComputerIdentity combines
 * three injected sources in a fixed order and normalises the result to upper case without blanks.
 * The scripted sources below let tests set each reading, count identify reads and throw, so
 * fallbacks and exception handling are checked without hardware. The last two tests compare
 * repeated runs on the real machine and the client executable's --print-identity output.
 */
#include "core/local/ComputerIdentity.h"
#include "core/local/SysfsIdentitySources.h"

#include <QFileInfo>
#include <QProcess>

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace morvex;

namespace {

// Path of a named tree under the test data directory fixed at build time by MORVEX_TEST_DATA_DIR.
QString fixture(const char *name)
{
    return QStringLiteral(MORVEX_TEST_DATA_DIR "/identity/") + QString::fromLatin1(name);
}

struct FixtureCase
{
    const char *tree;
    const char *value;
    const char *source;
};

// gtest prints the tree name through this when a case fails, instead of raw struct bytes.
void PrintTo(const FixtureCase &c, std::ostream *os)
{
    *os << c.tree;
}

class IdentityFromFixture : public testing::TestWithParam<FixtureCase>
{
};

TEST_P(IdentityFromFixture, YieldsExpectedValueAndSource)
{
    const FixtureCase &c = GetParam();
    // Each tree stands for a machine root. source names the file the value came from, or "none"
    // when nothing usable is found, including for a tree that does not exist.
    const IdentityResult result = computerIdentityWithSource(fixture(c.tree));
    EXPECT_EQ(result.value, QString::fromLatin1(c.value));
    EXPECT_EQ(result.source, QString::fromLatin1(c.source));
}

// Adapter addresses come out as upper-case hex pairs joined by dashes. Where every adapter reads
// zero, the zero address is still returned rather than nothing.
INSTANTIATE_TEST_SUITE_P(Trees, IdentityFromFixture,
    testing::Values(FixtureCase { "serial-with-spaces", "AB12CD34EF56", "disk serial /sys/block/vda/serial" },
        FixtureCase { "sorted-disks", "AAAA1111", "disk serial /sys/block/sda/device/serial" },
        FixtureCase {
            "identify-serial", "WD-WCC4E1234567", "drive identify data /sys/block/sda/device/vpd_pg80" },
        FixtureCase {
            "short-identify-serial", "52-54-00-AB-CD-EF", "adapter address /sys/class/net/eth0/address" },
        FixtureCase { "removable-first", "S3Z9NB0K12", "drive identify data /sys/block/sdb/device/vpd_pg80" },
        FixtureCase {
            "second-disk-only", "52-54-00-AB-CD-EF", "adapter address /sys/class/net/eth0/address" },
        FixtureCase {
            "virtual-disks-only", "08-00-27-AA-BB-CC", "adapter address /sys/class/net/enp0s3/address" },
        FixtureCase {
            "zero-then-real-adapter", "08-00-27-0A-0B-0C", "adapter address /sys/class/net/enp0s8/address" },
        FixtureCase {
            "zero-then-no-result", "08-00-27-0A-0B-0C", "adapter address /sys/class/net/eth2/address" },
        FixtureCase {
            "all-adapters-zero", "00-00-00-00-00-00", "adapter address /sys/class/net/eth1/address" },
        FixtureCase { "adapter-without-result", "", "none" }, FixtureCase { "no-sources", "", "none" },
        FixtureCase { "does-not-exist", "", "none" }),
    [](const testing::TestParamInfo<FixtureCase> &testInfo) {
        // Parameter names may only hold letters, digits and underscores, so dashes in tree names
        // become underscores.
        std::string name = testInfo.param.tree;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(FirstPhysicalDisk, SkipsVirtualDevicesAndSortsByName)
{
    // A tree with only virtual devices yields an empty name.
    EXPECT_EQ(firstPhysicalDisk(SystemRoot(fixture("serial-with-spaces"))), u"vda"_s);
    EXPECT_EQ(firstPhysicalDisk(SystemRoot(fixture("sorted-disks"))), u"sda"_s);
    EXPECT_EQ(firstPhysicalDisk(SystemRoot(fixture("virtual-disks-only"))), QString());
}

// Stand-ins for the Windows sources, which cannot exist here.
struct ScriptedDiskSerial : DiskSerialSource
{
    // Returned untrimmed, so compute() is the one that must trim and upper-case it.
    QString value;
    // When set, read() throws std::runtime_error instead of answering.
    bool raises = false;
    IdentityReading read() const override
    {
        if (raises)
            throw std::runtime_error("management service unavailable");
        return { value, u"disk"_s };
    }
};

struct ScriptedIdentify : DriveIdentifySource
{
    QStringList answers; // one per read, then empty
    bool raises = false;
    // Declared mutable so the const read() can count calls; tests reset it between checks.
    mutable int reads = 0;
    IdentityReading read() const override
    {
        // The index is taken and counted before the throw, so a throwing read still counts.
        const int index = reads++;
        // Throws a plain int, not a std::exception, so the caller has to catch every exception
        // type.
        if (raises)
            throw 42;
        return { index < answers.size() ? answers.at(index) : QString(), u"identify"_s };
    }
};

struct ScriptedAdapters : AdapterStatusSource
{
    QList<AdapterStatus> list;
    bool raises = false;
    QList<AdapterStatus> adapters() const override
    {
        if (raises)
            throw std::bad_alloc();
        return list;
    }
};

// Six-byte address that the code formats as 0A-1B-2C-3D-4E-5F.
const QByteArray kMac = QByteArray::fromHex("0a1b2c3d4e5f");

// The disk serial is tried first, then identify data read up to twice, then the adapter address.
// The result's source comes from the reading that won, e.g. "nic" from the adapter.
TEST(ComputerIdentity, SourceOrderAndNormalisation)
{
    ScriptedDiskSerial disk;
    ScriptedIdentify identify;
    ScriptedAdapters adapters;
    adapters.list = { { u"nic"_s, kMac } };
    // identity sees later changes to the three objects' fields, so each step below only edits them
    // and calls compute() again.
    const ComputerIdentity identity(disk, identify, adapters);

    // The system's serial wins and is never held to the drive minimum.
    disk.value = u" x1z "_s;
    // " x1z " is trimmed and upper-cased to X1Z, only three characters, yet accepted because the
    // identify minimum does not apply to the disk serial.
    EXPECT_EQ(identity.compute().value, u"X1Z"_s);
    EXPECT_EQ(identify.reads, 0);

    // The identify data is read a second time when the first read yields nothing.
    disk.value.clear();
    // The first read is empty and the second, " wd 77 aa ", gives WD77AA, so inner blanks are
    // removed as well.
    identify.answers = { QString(), u" wd 77 aa "_s };
    EXPECT_EQ(identity.compute().value, u"WD77AA"_s);
    EXPECT_EQ(identify.reads, 2);

    // Identify serials under four characters count as missing, both times.
    identify.reads = 0;
    // "abc" and "ab" (after trimming) are both under four characters, so compute() falls through
    // to the adapter.
    identify.answers = { u"abc"_s, u" ab "_s };
    const IdentityResult fromAdapter = identity.compute();
    EXPECT_EQ(fromAdapter.value, u"0A-1B-2C-3D-4E-5F"_s);
    EXPECT_EQ(fromAdapter.source, u"nic"_s);
}

// Exceptions from the disk and identify sources fall through to the adapter. When all three throw,
// compute() returns an empty value with source "none" instead of propagating.
TEST(ComputerIdentity, SwallowsFailuresOfEverySource)
{
    ScriptedDiskSerial disk;
    ScriptedIdentify identify;
    ScriptedAdapters adapters;
    disk.raises = identify.raises = true;
    adapters.list = { { u"nic"_s, kMac } };
    const ComputerIdentity identity(disk, identify, adapters);
    EXPECT_EQ(identity.compute().value, u"0A-1B-2C-3D-4E-5F"_s);

    adapters.raises = true;
    const IdentityResult nothing = identity.compute();
    EXPECT_EQ(nothing.value, QString());
    EXPECT_EQ(nothing.source, u"none"_s);
}

// An all-zero address moves on to the next adapter but is kept if that one gives no result, and
// the first nonzero address ends the walk. An adapter with no result first, or a two-byte address,
// yields empty. In the eleven-byte case the first six bytes are zero, so the walk goes on to kMac.
TEST(AdapterAddress, WalksWhileZeroAndKeepsValueOverSilentAdapters)
{
    const QByteArray zeros(6, '\0');
    struct Case
    {
        QList<AdapterStatus> adapters;
        QString value;
    };
    const QList<Case> cases = {
        { {}, QString() },
        { { { u"a"_s, zeros }, { u"b"_s, kMac } }, u"0A-1B-2C-3D-4E-5F"_s },
        { { { u"a"_s, kMac }, { u"b"_s, zeros } }, u"0A-1B-2C-3D-4E-5F"_s },
        { { { u"a"_s, std::nullopt }, { u"b"_s, kMac } }, QString() },
        { { { u"a"_s, zeros }, { u"b"_s, std::nullopt } }, u"00-00-00-00-00-00"_s },
        { { { u"a"_s, QByteArray::fromHex("0102") }, { u"b"_s, kMac } }, QString() },
        { { { u"a"_s, QByteArray::fromHex("00000000000000000000ff") }, { u"b"_s, kMac } },
            u"0A-1B-2C-3D-4E-5F"_s },
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        ScriptedAdapters source;
        source.list = cases[i].adapters;
        EXPECT_EQ(adapterAddress(source).value, cases[i].value) << "case " << i;
    }
}

TEST(ComputerIdentity, ThisMachineYieldsTheSameIdentityEveryTime)
{
    // On the real machine, two runs agree and the value is upper case with no blanks.
    // computerIdentity() returns just the value part.
    const IdentityResult first = computerIdentityWithSource();
    const IdentityResult second = computerIdentityWithSource();
    EXPECT_EQ(first.value, second.value);
    EXPECT_EQ(first.source, second.source);
    EXPECT_EQ(first.value, first.value.toUpper());
    EXPECT_FALSE(first.value.contains(u' '));
    EXPECT_EQ(computerIdentity(), first.value);
}

// Skipped when the client binary is absent. Otherwise its single output line must match the
// in-process result exactly, including the trailing newline.
TEST(PrintIdentity, ClientPrintsThisMachinesIdentityAndSource)
{
    const QString client = QStringLiteral(MORVEX_CLIENT_PATH);
    if (!QFileInfo(client).isExecutable())
        GTEST_SKIP() << "client not built: " << client.toStdString();
    QProcess process;
    process.start(client, { u"--print-identity"_s });
    // The 30000 ms limit makes a hung client fail the test instead of blocking it.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const IdentityResult expected = computerIdentityWithSource();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
        u"identity: "_s + expected.value + u" (source: "_s + expected.source + u")\n"_s);
}

} // namespace
