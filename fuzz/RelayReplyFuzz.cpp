// Replies of the relay on any bytes: cutting and checking the envelope for each request,
// then the decoder of that request's data (model, error, system, expansion and clock
// replies, ladder line blocks, parameter records, analog scalings). The relay side's
// frame check and Dorvik's block-read length rule read the same bytes.
#include "RelayRequests.h"

#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "ladder/program/DefaultParams.h"
#include "relaylink/DeviceReply.h"
#include "relaylink/DorvikExchange.h"
#include "tests/support/ScriptedSerialLine.h"

#include <cstdint>
#include <memory>

using namespace selvan;
using namespace selvanfuzz;
using relaylink::DeviceReply;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const RequestFrame request = requestFrame(data[0], data[1]);
    relaylink::Bytes received(data + 2, data + size);

    (void)relaylink::checkReceivedFrame(received);
    (void)DeviceReply::cut(received);
    if (received.size() >= relaylink::EnvelopeBytes) (void)relaylink::DorvikExchange::blockReadReplyOp(received);

    if ((data[0] & FitEnvelope) && received.size() >= relaylink::EnvelopeBytes) {
        const std::string_view letters = relaylink::commandLetters(request.command);
        received.front() = relaylink::STX;
        received[1] = relaylink::AcceptedMark;
        received[5] = static_cast<std::uint8_t>(letters[0]);
        received[6] = static_cast<std::uint8_t>(letters[1]);
        relaylink::finishFrame(received);
    }
    if (request.request == Request::DorvikModel || request.request == Request::DorvikBlock) {
        // Every try of the exchange gets the same bytes.
        relaytest::ScriptedSerialLine line([&](const relaylink::Bytes&) {
            return std::vector<relaytest::ScriptedSerialLine::Delivery>{{relaylink::Millis{5}, received}};
        });
        const relaylink::DeviceFrame frame(*relaylink::IdNumber::fromInt(1), request.command, request.parameters);
        const relaylink::DorvikOutcome out = relaylink::DorvikExchange(line).exchange(frame, request.op, data[1] & 1);
        if (out.result == relaylink::ExchangeResult::Answered) (void)out.reply.data();
        return 0;
    }
    const DeviceReply reply = DeviceReply::parse(received, request.command, request.parameters);
    if (!reply.accepted()) return 0;

    auto tables = std::make_unique<ProgramTables>();
    InitStartValues(*tables);
    LoadDefaultParams(*tables);
    switch (request.request) {
    case Request::Model: (void)DecodeModelReply(reply); break;
    case Request::Error: (void)DecodeErrorReply(reply); break;
    case Request::System: (void)DecodeSystemReply(reply); break;
    case Request::Expansion: (void)DecodeExpansionReply(reply); break;
    case Request::Clock: (void)DecodeClockReply(reply); break;
    case Request::Lines:
        // A program read decodes the blocks in order; block 1 clears the grid first.
        (void)DecodeLineBlock(*tables, 1, reply.data());
        (void)DecodeLineBlock(*tables, request.block, reply.data());
        break;
    case Request::Param: (void)DecodeParamRecord(*tables, request.kind, request.number, reply.data()); break;
    case Request::Analog: (void)DecodeAnalogScaling(*tables, request.number, reply.data()); break;
    case Request::AnyCommand:
    case Request::DorvikModel:
    case Request::DorvikBlock:
    case Request::Count:
        for (std::size_t first = relaylink::FirstParameterByte; first + 4 <= relaylink::FirstParameterByte + reply.data().size(); ++first)
            (void)ReplyNumber(reply, first, 4);
        break;
    }
    return 0;
}
