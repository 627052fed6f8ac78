#include "ladder/link/RefusalMessage.h"

#include "relaylink/DeviceError.h"

namespace selvan {

platform::Message RefusalMessage(char code)
{
    platform::Message m;
    m.captionId = DeviceMessageCaption;
    m.icon = platform::MessageIcon::Information;
    m.beep = true;
    const auto info = relaylink::deviceErrorInfo(code);
    if (info && info->selvanString != 0) {
        m.textId = info->selvanString;
    } else {
        m.textId = GenericRefusalText;
        m.args = {relaylink::refusalCodeText(code)};
    }
    return m;
}

void ReportRefusal(ProgramTables& t, platform::MessageSink& sink, char code, std::string appended)
{
    platform::Message m = RefusalMessage(code);
    m.appendedText = std::move(appended);
    t.Mode.Busy = true;
    sink.show(m);
    t.Mode.Busy = false;
}

} // namespace selvan
