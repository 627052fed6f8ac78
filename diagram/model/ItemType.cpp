#include "diagram/model/ItemType.h"

#include <algorithm>
#include <array>

namespace dorvik {

namespace {

constexpr std::array<ItemTypeInfo, 31> kTypes = {{
    {2, "CInput", 1, "I", 0, 186, 32878},
    {3, "CAinput", 1, "Ai", 0, 204, 32879},
    {4, "CHSInput", 1, "HS-I", 0, 516, 32921},
    {5, "COutput", 2, "Q", 0, 208, 32880},
    {6, "CX", 1, "X", 0, 218, 32883},
    {7, "CYOut", 2, "Y", 0, 220, 32884},
    {8, "CMarker", 2, "M", 0, 217, 32881},
    {9, "CNMarker", 2, "N", 0, 746, 33016},
    {10, "CHMI", 1, "H", 0, 226, 32885},
    {11, "CPWM", 4, "P", 0, 229, 32886},
    {12, "CShift", 2, "S", 0, 780, 33038},
    {13, "CLink", 1, "L", 0, 556, 32887},
    {14, "CHighInput", 1, "High", 0, 250, 32977},
    {15, "CLowInput", 1, "Low", 0, 250, 32978},
    {16, "CPulse", 2, "B", 'A', 250, 32896},
    {17, "CRSTrigger", 3, "B", '8', 250, 32971},
    {18, "CDif", 2, "B", 0, 250, 32899},
    {19, "CDdif", 2, "B", 0, 250, 32900},
    {20, "CTimer", 2, "B", 'T', 232, 32901},
    {21, "CCounter", 4, "B", 'C', 240, 32907},
    {22, "CRTC", 2, "B", 'R', 242, 32906},
    {23, "CComparator", 4, "B", 'G', 246, 32908},
    {24, "CAnd", 4, "B", '1', 250, 32888},
    {25, "CAndEdge", 4, "B", '2', 250, 32889},
    {26, "CNAnd", 4, "B", '3', 250, 32890},
    {27, "CNAndEdge", 4, "B", '4', 250, 32891},
    {28, "COR", 4, "B", '5', 250, 32892},
    {29, "CNOR", 4, "B", '6', 250, 32893},
    {30, "CXOR", 3, "B", '7', 250, 32894},
    {31, "CNOT", 2, "B", '9', 250, 32895},
    {36, "CSplitBlock", 1, "", 0, 0, 32873},
}};

struct Pictures {
    int type;
    int normal;
    int simulation;
    int monitor;
};

constexpr std::array<Pictures, 23> kPictures = {{
    {2, 205, 534, 601},  {5, 207, 210, 618},  {6, 219, 552, 628},  {7, 221, 222, 629},
    {8, 212, 214, 612},  {9, 743, 745, 744},  {10, 225, 532, 610}, {12, 781, 782, 783},
    {13, 577, 535, 611}, {14, 630, 631, 632}, {15, 633, 633, 633}, {16, 195, 544, 620},
    {17, 597, 598, 621}, {18, 198, 531, 609}, {19, 199, 530, 608}, {24, 231, 526, 604},
    {25, 188, 527, 605}, {26, 189, 537, 614}, {27, 190, 538, 613}, {28, 191, 541, 617},
    {29, 192, 539, 615}, {30, 193, 553, 627}, {31, 194, 540, 616},
}};

} // namespace

std::optional<ItemTypeInfo> FindItemType(int type)
{
    const auto* it = std::find_if(kTypes.begin(), kTypes.end(),
                                  [type](const ItemTypeInfo& t) { return t.type == type; });
    if (it == kTypes.end()) {
        return std::nullopt;
    }
    return *it;
}

bool IsBlockType(int type)
{
    return FindItemType(type).has_value();
}

std::string_view GetOperandPrefix(int type)
{
    if (type >= ItemType::Input && type <= ItemType::LowInput) {
        return FindItemType(type)->prefix;
    }
    return "B";
}

std::optional<char> DeviceBlockCode(int type)
{
    const auto info = FindItemType(type);
    if (!info || info->deviceCode == 0) {
        return std::nullopt;
    }
    return info->deviceCode;
}

std::optional<char> DeviceFrameKind(int type)
{
    if (!DeviceBlockCode(type)) {
        return std::nullopt;
    }
    return (type >= ItemType::Timer && type <= ItemType::Comparator) ? '1' : '0';
}

std::optional<int> BlockPictureId(int type, int value, bool simulating)
{
    const auto* it = std::find_if(kPictures.begin(), kPictures.end(),
                                  [type](const Pictures& p) { return p.type == type; });
    if (it == kPictures.end()) {
        return std::nullopt;
    }
    if (value == 0) {
        return it->normal;
    }
    return simulating ? it->simulation : it->monitor;
}

} // namespace dorvik
