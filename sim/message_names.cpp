#include "sim/message_names.h"

#include <array>

namespace kovaro::sim {

namespace {

struct NamedKind {
    std::string_view name;
    MessageKind kind;
};

constexpr MessageClass C = MessageClass::kControl;
constexpr MessageClass D = MessageClass::kData;
constexpr MessageClass E = MessageClass::kExtended;

constexpr std::array kNames = {
    NamedKind{"GoodCRC", {C, 1}},
    NamedKind{"GotoMin", {C, 2}},
    NamedKind{"Accept", {C, 3}},
    NamedKind{"Reject", {C, 4}},
    NamedKind{"Ping", {C, 5}},
    NamedKind{"PS_RDY", {C, 6}},
    NamedKind{"Get_Source_Cap", {C, 7}},
    NamedKind{"Get_Sink_Cap", {C, 8}},
    NamedKind{"DR_Swap", {C, 9}},
    NamedKind{"PR_Swap", {C, 10}},
    NamedKind{"VCONN_Swap", {C, 11}},
    NamedKind{"Wait", {C, 12}},
    NamedKind{"Soft_Reset", {C, 13}},
    NamedKind{"Data_Reset", {C, 14}},
    NamedKind{"Data_Reset_Complete", {C, 15}},
    NamedKind{"Not_Supported", {C, 16}},
    NamedKind{"Get_Source_Cap_Extended", {C, 17}},
    NamedKind{"Get_Status", {C, 18}},
    NamedKind{"FR_Swap", {C, 19}},
    NamedKind{"Get_PPS_Status", {C, 20}},
    NamedKind{"Get_Country_Codes", {C, 21}},
    NamedKind{"Get_Sink_Cap_Extended", {C, 22}},
    NamedKind{"Get_Source_Info", {C, 23}},
    NamedKind{"Get_Revision", {C, 24}},
    NamedKind{"Source_Capabilities", {D, 1}},
    NamedKind{"Request", {D, 2}},
    NamedKind{"BIST", {D, 3}},
    NamedKind{"Sink_Capabilities", {D, 4}},
    NamedKind{"Battery_Status", {D, 5}},
    NamedKind{"Alert", {D, 6}},
    NamedKind{"Get_Country_Info", {D, 7}},
    NamedKind{"Enter_USB", {D, 8}},
    NamedKind{"EPR_Request", {D, 9}},
    NamedKind{"EPR_Mode", {D, 10}},
    NamedKind{"Source_Info", {D, 11}},
    NamedKind{"Revision", {D, 12}},
    NamedKind{"Vendor_Defined", {D, 15}},
    NamedKind{"Source_Capabilities_Extended", {E, 1}},
    NamedKind{"Status", {E, 2}},
    NamedKind{"Get_Battery_Cap", {E, 3}},
    NamedKind{"Get_Battery_Status", {E, 4}},
    NamedKind{"Battery_Capabilities", {E, 5}},
    NamedKind{"Get_Manufacturer_Info", {E, 6}},
    NamedKind{"Manufacturer_Info", {E, 7}},
    NamedKind{"Security_Request", {E, 8}},
    NamedKind{"Security_Response", {E, 9}},
    NamedKind{"Firmware_Update_Request", {E, 10}},
    NamedKind{"Firmware_Update_Response", {E, 11}},
    NamedKind{"PPS_Status", {E, 12}},
    NamedKind{"Country_Info", {E, 13}},
    NamedKind{"Country_Codes", {E, 14}},
    NamedKind{"Sink_Capabilities_Extended", {E, 15}},
    NamedKind{"Extended_Control", {E, 16}},
    NamedKind{"EPR_Source_Capabilities", {E, 17}},
    NamedKind{"EPR_Sink_Capabilities", {E, 18}},
    NamedKind{"Vendor_Defined_Extended", {E, 30}},
};

}  // namespace

std::optional<MessageKind> FindMessageKind(std::string_view name)
{
    for (const NamedKind& n : kNames) {
        if (n.name == name)
            return n.kind;
    }
    return std::nullopt;
}

}  // namespace kovaro::sim
