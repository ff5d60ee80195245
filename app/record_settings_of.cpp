#include "app/record_settings_of.h"

namespace kovaro {

RecordSettings RecordSettingsOf(const AppSettings& s)
{
    RecordSettings r;
    r.folder = s.recordFileFolder;
    r.caption = s.recordFileCaption;
    r.maxFileSizeMb = uint32_t(s.recordMaxFileSizeMb);
    r.samplingIntervalMs = uint32_t(s.recordVbusSamplingIntervalMs);
    r.maxPdCount = s.recordMaxPdPacketCount;
    r.maxVbusCount = s.recordMaxVbusInfoCount;
    r.doNotAskAgain = s.recordDoNotAskAgain;
    r.appendTimestamp = s.recordAppendTimestamp;
    r.multipleFiles = s.recordMultiCaptureFile;
    r.captureFullStop = s.recordCaptureFullStop;
    r.pdAutoRemove = s.recordPdPacketAutoRemove;
    r.vbusAutoRemove = s.recordVbusInfoAutoRemove;
    return r;
}

}  // namespace kovaro
