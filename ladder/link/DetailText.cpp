/*
 * Builds the details that transfer messages name and turns them into text. A detail is a tree: a
 * text number whose arguments are details themselves, or a literal when the number is 0.
 * Formatting for the user and output for tests both walk that tree recursively, while caught
 * exceptions are mapped back to a detail.
 */
#include "ladder/link/DetailText.h"

#include "platform/Messages.h"

#include <ostream>

namespace selvan {

DetailText DetailText::text(int id, std::vector<DetailText> args)
{
    DetailText d;
    d.textId = id;
    d.args = std::move(args);
    return d;
}

DetailText DetailText::value(std::string literal)
{
    DetailText d;
    d.literal = std::move(literal);
    return d;
}

DetailText DetailText::value(int number) { return value(std::to_string(number)); }

std::string FormatDetail(const platform::StringTable& strings, const DetailText& detail)
{
    if (detail.textId == 0) return detail.literal;
    std::vector<std::string> values;
    values.reserve(detail.args.size());
    // Arguments are formatted before the text that holds them, so a field name given by number is
    // already in the user's language when it fills a placeholder.
    for (const DetailText& arg : detail.args) values.push_back(FormatDetail(strings, arg));
    if (!strings.contains(detail.textId)) {
        // A table without the text still shows the values: "[3402] (mode, 15)".
        std::string shown = strings.text(detail.textId);
        for (std::size_t i = 0; i < values.size(); ++i) shown += (i ? ", " : " (") + values[i];
        return values.empty() ? shown : shown + ')';
    }
    return platform::formatMessageText(strings.text(detail.textId), values);
}

std::ostream& operator<<(std::ostream& out, const DetailText& detail)
{
    if (detail.textId == 0) return out << detail.literal;
    out << '[' << detail.textId << ']';
    if (detail.args.empty()) return out;
    out << '(';
    for (std::size_t i = 0; i < detail.args.size(); ++i) out << (i ? ", " : "") << detail.args[i];
    return out << ')';
}

// The base is initialised before detail_, so textId is read before the detail is moved from.
DetailError::DetailError(DetailText detail)
    : std::out_of_range("value out of range [" + std::to_string(detail.textId) + "]"), detail_(std::move(detail))
{
}

DetailText DetailOf(const std::out_of_range& error)
{
    if (const auto* e = dynamic_cast<const DetailError*>(&error)) return e->detail();
    return DetailText::text(DetailId::ValueOutOfRange);
}

DetailText DetailOf(const std::exception_ptr& error)
{
    // Rethrowing is the way to reach the exception's type; the pointer must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::out_of_range& e) {
        return DetailOf(e);
    } catch (...) {
        return DetailText::text(DetailId::Unexpected);
    }
}

} // namespace selvan
