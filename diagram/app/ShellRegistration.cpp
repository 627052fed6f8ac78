/*
 * Composes the texts of the desktop entry and of the MIME package as strings and writes no file
 * itself. Both name the same DiagramMimeType, which is what ties the file pattern to the program.
 */
#include "diagram/app/ShellRegistration.h"

namespace dorvik {

std::optional<std::string> DesktopExecLine(std::string_view executable)
{
    std::string quoted = "\"";
    for (char c : executable) {
        // The cast matters where char is signed: bytes of a UTF-8 path above 0x7F would be
        // negative and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
        // Inside quotes '"', '`', '$' and '\' take a backslash; a string value then
        // doubles every backslash, and a field code sign is written twice.
        if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
        // Three backslashes here and the character itself below make four: a\b is written as
        // a\\\\b, which the string value halves to two and the quoting to one.
        if (c == '\\') quoted += "\\\\\\";
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += "\" %f";
    return quoted;
}

std::optional<std::string> DesktopEntryText(std::string_view executable, std::string_view iconPath)
{
    const std::optional<std::string> exec = DesktopExecLine(executable);
    if (!exec) return std::nullopt;
    // The icon path is written unquoted on a line of its own, so a line break in it would start a
    // new line of the entry.
    for (char c : iconPath)
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Dorvik\n"
                       "GenericName=Function Block Diagram\n"
                       "Comment=Write, simulate and transfer function block diagrams of the KDV logic relay\n";
    text += "Exec=" + *exec + "\n";
    // An empty path leaves the Icon key out altogether.
    if (!iconPath.empty()) text += "Icon=" + std::string(iconPath) + "\n";
    text += "Terminal=false\n"
            "Categories=Development;Electronics;\n"
            "MimeType=" + std::string(DiagramMimeType) + ";\n";
    return text;
}

std::string MimePackageText()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(DiagramMimeType) + "\">\n"
           "    <comment>KDV ZIR diagram</comment>\n"
           "    <glob pattern=\"*.vfx\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

} // namespace dorvik
