/*
 * Computes a stable computer identity from three injected sources tried in turn: disk serial,
 * drive identify data, then adapter address. Every reading is trimmed and upper-cased. Exceptions
 * from any source become an empty reading, so compute ends with either a value and its origin or
 * "none". computerIdentityWithSource wires in the sysfs-backed sources under a chosen root.
 */
#include "core/local/ComputerIdentity.h"

#include "core/local/SysfsIdentitySources.h"

using namespace Qt::StringLiterals;

namespace morvex {

namespace {

const QString kAllZeros = u"00-00-00-00-00-00"_s;

// Any exception from the source becomes an empty reading, which lets compute fall through to the
// next source.
template <typename Source> IdentityReading readSafely(const Source &source) noexcept
{
    try {
        return source.read();
    } catch (...) {
        return {};
    }
}

IdentityReading systemSerial(const DiskSerialSource &source) noexcept
{
    IdentityReading reading = readSafely(source);
    reading.value = reading.value.trimmed().toUpper();
    return reading;
}

IdentityReading identifySerial(const DriveIdentifySource &source) noexcept
{
    IdentityReading reading = readSafely(source);
    reading.value = reading.value.trimmed().toUpper();
    // The length is checked after trimming. " ab1 " becomes "AB1", which is three characters,
    // below the minimum of four, so it is cleared. The disk serial path has no such minimum.
    if (reading.value.size() < kMinimumDriveSerialLength)
        reading.value.clear();
    return reading;
}

} // namespace

ComputerIdentity::ComputerIdentity(const DiskSerialSource &diskSerial,
    const DriveIdentifySource &driveIdentify, const AdapterStatusSource &adapters)
    : m_diskSerial(diskSerial)
    , m_driveIdentify(driveIdentify)
    , m_adapters(adapters)
{
}

IdentityResult ComputerIdentity::compute() const noexcept
{
    try {
        IdentityReading reading = systemSerial(m_diskSerial);
        if (reading.value.isEmpty())
            reading = identifySerial(m_driveIdentify);
        if (reading.value.isEmpty())
            reading = identifySerial(m_driveIdentify);
        if (reading.value.isEmpty()) {
            reading = adapterAddress(m_adapters);
            reading.value = reading.value.trimmed().toUpper();
        }
        if (reading.value.isEmpty())
            return { QString(), u"none"_s };
        // Inner blanks are removed only here, after a source has been chosen: "WD WX12" becomes
        // "WDWX12".
        reading.value.remove(u' ');
        return { reading.value, reading.origin };
    } catch (...) {
        return { QString(), u"none"_s };
    }
}

QString formatAdapterAddress(const QByteArray &address)
{
    if (address.size() < 6)
        return {};
    // Bytes 52 54 00 12 34 56 give "52-54-00-12-34-56". Bytes past the sixth are ignored.
    return QString::fromLatin1(address.first(6).toHex('-').toUpper());
}

IdentityReading adapterAddress(const AdapterStatusSource &adapters) noexcept
{
    try {
        IdentityReading reading;
        for (const AdapterStatus &adapter : adapters.adapters()) {
            if (adapter.address) {
                const QString formatted = formatAdapterAddress(*adapter.address);
                // An address that formats empty does not overwrite the reading from an earlier
                // adapter.
                if (!formatted.isEmpty())
                    reading = { formatted, adapter.origin };
            }
            if (reading.value != kAllZeros)
                break;
        }
        return reading;
    } catch (...) {
        return {};
    }
}

IdentityResult computerIdentityWithSource(const QString &root)
{
    // The sources are locals, and ComputerIdentity holds only references to them. It is therefore
    // used as a temporary within this scope.
    const SystemRoot systemRoot(root);
    const SysfsDiskSerialSource diskSerial(systemRoot);
    const SysfsDriveIdentifySource driveIdentify(systemRoot);
    const SysfsAdapterStatusSource adapters(systemRoot);
    return ComputerIdentity(diskSerial, driveIdentify, adapters).compute();
}

QString computerIdentity()
{
    return computerIdentityWithSource().value;
}

} // namespace morvex
