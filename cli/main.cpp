// kovaro-cli: capture decoding and file tools for scripts and terminals.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <new>
#include <string>

#include "commands.h"
#include "load_capture.h"
#include "number_options.h"
#include "remote_command.h"
#include "sim/scenario.h"

int main(int argc, char** argv)
{
    using namespace kovaro::cli;
    CLI::App app{"Kovaro command-line tool: decode, inspect, export and stitch PD Kovaro record files"};
    app.require_subcommand(1);

    std::string decodePath;
    DecodeOptions decodeOptions;
    const std::map<std::string, DecodeFormat> formats{
        {"table", DecodeFormat::Table}, {"csv", DecodeFormat::Csv}, {"jsonl", DecodeFormat::Jsonl}};
    CLI::App* decode = app.add_subcommand("decode", "Print every packet of a record file");
    decode->add_option("FILE", decodePath, "record file (.kvr)")->required();
    decode->add_option("--format", decodeOptions.format, "table, csv or jsonl")
        ->transform(CLI::CheckedTransformer(formats));
    decode->add_option("--columns", decodeOptions.columns,
                       "columns of the table and csv formats: comma-separated ColumnIds (0-37) or short titles, "
                       "or 'all'; default: the message list's default columns");
    decode->add_flag("--reverse-current", decodeOptions.reverseCurrent,
                     "show the VBUS and CC currents with the opposite sign");
    constexpr const char* kCriteriaHelp =
        "comma-separated key=value[|value...]: ch (CC1, CC2), os (SOP, SOP', SOP'', SOP' Debug, SOP'' Debug, "
        "Hard Reset, Cable Reset), power (Source, Sink), data (DFP, UFP), type (message type names), "
        "error (none, invalid, crc), text; a key left out keeps all its values";
    decode->add_option("--filter", decodeOptions.filter,
                       std::string("print only the packets the display filter shows: ") + kCriteriaHelp);

    FindOptions findOptions;
    CLI::App* find = app.add_subcommand("find", "Print the next packet that matches find criteria");
    find->add_option("FILE", findOptions.path, "record file (.kvr)")->required();
    find->add_option("EXPR", findOptions.expression, kCriteriaHelp)->required();
    find->add_option("--from", findOptions.from, "search after this packet number (before it with --backward)");
    find->add_flag("--backward", findOptions.backward, "search toward the first packet");
    find->add_flag("--reverse-current", findOptions.reverseCurrent,
                   "match the VBUS and CC currents with the opposite sign");

    std::string infoPath;
    CLI::App* info = app.add_subcommand("info", "Print the summary of a record file");
    info->add_option("FILE", infoPath, "record file (.kvr)")->required();

    SimulateOptions sim;
    CLI::App* simulate = app.add_subcommand("simulate", "Record a simulated analyzer playing a PD conversation");
    simulate->add_option("SCENARIO", sim.scenario, "built-in scenario name or scenario file")->required();
    simulate->add_option("-o,--output", sim.output, "record file to write")->required();
    simulate->add_option("--seed", sim.seed, "seed of the line impairments")->check(WholeNumber<uint64_t>());
    simulate->add_option("--duration", sim.durationS, "seconds to simulate")
        ->check(PositiveNumberUpTo(double(kovaro::sim::kMaxScenarioSeconds)));
    simulate->add_option("--size-mb", sim.sizeMb, "stop once the stream reaches this many megabytes")
        ->check(PositiveNumberUpTo(kMaxSizeMb));
    simulate->add_option("--tick-divisor", sim.tickDivisor, "edge counter at 48 MHz / divisor")
        ->check(CLI::Range(1, 256));
    simulate->add_option("--interval-ms", sim.intervalMs, "sampling interval")->check(CLI::Range(1, 1000));
    std::string fieldsPath;
    long long fieldsPacket = -1;
    std::string fieldsNode;
    bool dumpTables = false;
    CLI::App* fields = app.add_subcommand("fields", "Print the decoded tree and field list of one packet");
    CLI::Option* fieldsFile = fields->add_option("FILE", fieldsPath, "record file (.kvr)");
    CLI::Option* packetOption = fields->add_option("--packet", fieldsPacket, "packet number, from 0 (\"Packet #N\")")
                                     ->check(WholeNumber<long long>(0));
    CLI::Option* nodeOption =
        fields->add_option("--node", fieldsNode, "tree node code in hexadecimal (default: the node the tree selects)");
    CLI::Option* dumpOption =
        fields->add_flag("--dump-tables", dumpTables, "print every field table and value list instead");
    dumpOption->excludes(fieldsFile)->excludes(packetOption)->excludes(nodeOption);

    CLI::App* devices = app.add_subcommand("devices", "Show the connected analyzer, or why none can be opened");

    RecordOptions rec;
    CLI::App* record = app.add_subcommand("record", "Record the analyzer into record files until Ctrl-C or the duration");
    record->add_option("--device", rec.device, "usb, sim or sim:SCENARIO (a built-in scenario)");
    record->add_option("--duration", rec.durationS, "seconds to record")->check(PositiveNumberUpTo(kMaxRecordSeconds));
    record->add_option("--folder", rec.folder, "folder of the record files");
    record->add_option("--caption", rec.caption, "record file caption")->check([](const std::string& c) {
        return c.empty() || c.size() > 64 || c.find_first_of("\\/:*?\"<>|") != std::string::npos
                   ? std::string("at most 64 characters, none of \\ / : * ? \" < > |")
                   : std::string();
    });
    record->add_flag("--timestamp", rec.timestamp, "append the start time to the file name");
    record->add_flag("--multi", rec.multi, "continue in numbered files at the size limit");
    record->add_flag("--overwrite", rec.overwrite, "replace an earlier recording of the same name");
    record->add_option("--max-mb", rec.maxMb, "size limit per file in megabytes")->check(CLI::Range(1, 9999));
    record->add_option("--interval-ms", rec.intervalMs, "sampling interval (0 leaves the analyzer's own)")
        ->check(CLI::IsMember({0, 1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 300, 500, 1000}));

    ExportOptions exportOptions;
    const std::map<std::string, kovaro::ExportItems> items{
        {"pd", kovaro::ExportItems::kPdMessages}, {"supply", kovaro::ExportItems::kSupply}, {"both", kovaro::ExportItems::kBoth}};
    CLI::App* exportCommand = app.add_subcommand("export", "Export a range of a record file as CSV or as a record file");
    exportCommand->add_option("FILE", exportOptions.path, "record file (.kvr)")->required();
    bool csv = false;
    CLI::Option* csvFlag = exportCommand->add_flag("--csv", csv, "write CSV (the default)");
    CLI::Option* kvrFlag = exportCommand->add_flag("--kvr", exportOptions.kvr, "write a record-file slice");
    csvFlag->excludes(kvrFlag);
    CLI::Option* fromOption =
        exportCommand->add_option("--from", exportOptions.from, "start: top, packet:N or marker:A|B|O|X")
            ->capture_default_str();
    CLI::Option* toOption = exportCommand->add_option("--to", exportOptions.to, "end: end, packet:N or marker:A|B|O|X")
                                ->capture_default_str();
    CLI::Option* itemsOption =
        exportCommand
            ->add_option("--items", exportOptions.items,
                         "pd, supply or both; default: pd when the capture has packets, else supply")
            ->transform(CLI::CheckedTransformer(items));
    CLI::Option* allColumns =
        exportCommand->add_flag("--all-columns", exportOptions.allColumns, "every packet column, not only the shown ones");
    CLI::Option* supply = exportCommand->add_option(
        "--supply", exportOptions.supply,
        "supply values: comma-separated vbus-voltage, vbus-current, vbus-wattage, cc1-voltage, cc1-current, "
        "cc2-voltage, cc2-current, or all, none; default: all");
    CLI::Option* reverse = exportCommand->add_flag("--reverse-current", exportOptions.reverseCurrent,
                                                   "write the VBUS and CC currents with the opposite sign");
    for (CLI::Option* csvOnly : {itemsOption, allColumns, supply, reverse})
        csvOnly->excludes(kvrFlag);
    CLI::Option* srFlag = exportCommand->add_flag(
        "--sr", exportOptions.sr, "write the whole capture as a sigrok session (CC lines as logic, supply as analog)");
    for (CLI::Option* other : {csvFlag, kvrFlag, fromOption, toOption, itemsOption, allColumns, supply, reverse})
        srFlag->excludes(other);
    exportCommand->add_option("-o,--output", exportOptions.output,
                              "file to write; default: the record file's name with _export and the type's extension");

    StitchOptions stitchOptions;
    CLI::App* stitch = app.add_subcommand("stitch", "Join the numbered record files of one recording");
    stitch->add_option("BASE", stitchOptions.base, "first file to join (NAME_NNNN.kvr)")->required();
    stitch->add_option("--through", stitchOptions.through,
                       "series number of the last file to join; default: every following file");
    stitch->add_option("-o,--output", stitchOptions.output,
                       "file to write; default: Stitched_NAME_NNNN-MMMM.kvr in the base's folder");

    bool strict = false;
    for (CLI::App* decoding : {decode, info, fields, exportCommand})
        decoding->add_flag("--strict", strict,
                           "decode packets only as the plain bit recovery reads them, without the second reading "
                           "for damaged pulse trains");

    ImportCommandOptions importOptions;
    CLI::App* importCommand =
        app.add_subcommand("import", "Turn a logic analyzer's capture of the CC lines into a record file");
    importCommand->add_option("CAPTURE", importOptions.input, "sigrok session (.sr) or value change dump (.vcd)")
        ->required();
    importCommand->add_option("-o,--output", importOptions.output, "record file to write")->required();
    importCommand->add_option("--cc1", importOptions.cc1, "channel that carries CC1 (default: CC1, or BMC traffic)");
    importCommand->add_option("--cc2", importOptions.cc2, "channel that carries CC2 (default: CC2, or BMC traffic)");

    RemoteOptions remoteOptions;
    CLI::App* remote = AddRemoteCommand(app, remoteOptions);

#ifdef KOVARO_CLI_PLOT
    PlotOptions plotOptions;
    CLI::App* plot = app.add_subcommand("plot", "Draw the voltage, current and wattage graph of a record file as a PNG");
    plot->add_option("FILE", plotOptions.path, "record file (.kvr)")->required();
    plot->add_option("-o,--output", plotOptions.output, "PNG file to write")->required();
    plot->add_option("--from", plotOptions.from, "left edge: display time in seconds or with a unit (250ms, -40us); default: the capture's start");
    plot->add_option("--to", plotOptions.to, "right edge, as --from; default: the capture's end");
    plot->add_option("--size", plotOptions.size, "image size WIDTHxHEIGHT in pixels; default: 1600x900");
    plot->add_option("--graphs", plotOptions.graphs, "comma-separated volt, curr, watt; default: all three");
    plot->add_flag("--no-pd", plotOptions.noPd, "leave out the row of PD packet marks");
    plot->add_flag("--reverse-current", plotOptions.reverseCurrent,
                   "draw the VBUS and CC currents with the opposite sign");
    plot->add_flag("--strict", strict,
                   "decode packets only as the plain bit recovery reads them, without the second reading "
                   "for damaged pulse trains");
#endif

    CLI11_PARSE(app, argc, argv);
    SetStrictDecoding(strict);
    // A store reports running out of memory itself; anything else that does
    // (output of a huge capture) ends the command with a message, not an abort.
    const auto run = [&]() -> int {
        if (*remote)
            return RunRemote(remoteOptions);
        if (*importCommand)
            return RunImport(importOptions);
#ifdef KOVARO_CLI_PLOT
        if (*plot)
            return RunPlot(plotOptions);
#endif
        if (*devices)
            return RunDevices();
        if (*record)
            return RunRecord(rec);
        if (*exportCommand)
            return RunExport(exportOptions);
        if (*stitch)
            return RunStitch(stitchOptions);
        if (*simulate)
            return RunSimulate(sim);
        if (*decode)
            return RunDecode(decodePath, decodeOptions);
        if (*info)
            return RunInfo(infoPath);
        if (*find)
            return RunFind(findOptions);
        if (*fields) {
            if (dumpTables)
                return RunFieldsDumpTables();
            if (fieldsPath.empty() || packetOption->count() == 0) {
                std::fprintf(stderr, "kovaro-cli: fields needs FILE and --packet N, or --dump-tables\n");
                return 1;
            }
            return RunFields(fieldsPath, fieldsPacket, fieldsNode);
        }
        return 1;
    };
    try {
        return run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kovaro-cli: not enough memory\n");
        return 1;
    }
}
