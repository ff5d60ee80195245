// kovaro-cli: capture decoding and file tools for scripts and terminals.
#include <CLI/CLI.hpp>

#include <map>

#include "commands.h"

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

    std::string infoPath;
    CLI::App* info = app.add_subcommand("info", "Print the summary of a record file");
    info->add_option("FILE", infoPath, "record file (.kvr)")->required();

    SimulateOptions sim;
    CLI::App* simulate = app.add_subcommand("simulate", "Record a simulated analyzer playing a PD conversation");
    simulate->add_option("SCENARIO", sim.scenario, "built-in scenario name or scenario file")->required();
    simulate->add_option("-o,--output", sim.output, "record file to write")->required();
    simulate->add_option("--seed", sim.seed, "seed of the line impairments");
    simulate->add_option("--duration", sim.durationS, "seconds to simulate")->check(CLI::PositiveNumber);
    simulate->add_option("--size-mb", sim.sizeMb, "stop once the stream reaches this many megabytes")
        ->check(CLI::PositiveNumber);
    simulate->add_option("--tick-divisor", sim.tickDivisor, "edge counter at 48 MHz / divisor")
        ->check(CLI::Range(1, 256));
    simulate->add_option("--interval-ms", sim.intervalMs, "sampling interval")->check(CLI::Range(1, 1000));

    ExportOptions exportOptions;
    const std::map<std::string, kovaro::ExportItems> items{
        {"pd", kovaro::ExportItems::kPdMessages}, {"supply", kovaro::ExportItems::kSupply}, {"both", kovaro::ExportItems::kBoth}};
    CLI::App* exportCommand = app.add_subcommand("export", "Export a range of a record file as CSV or as a record file");
    exportCommand->add_option("FILE", exportOptions.path, "record file (.kvr)")->required();
    bool csv = false;
    CLI::Option* csvFlag = exportCommand->add_flag("--csv", csv, "write CSV (the default)");
    CLI::Option* kvrFlag = exportCommand->add_flag("--kvr", exportOptions.kvr, "write a record-file slice");
    csvFlag->excludes(kvrFlag);
    exportCommand->add_option("--from", exportOptions.from, "start: top, packet:N or marker:A|B|O|X")
        ->capture_default_str();
    exportCommand->add_option("--to", exportOptions.to, "end: end, packet:N or marker:A|B|O|X")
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
    exportCommand->add_option("-o,--output", exportOptions.output,
                              "file to write; default: the record file's name with _export and the type's extension");

    StitchOptions stitchOptions;
    CLI::App* stitch = app.add_subcommand("stitch", "Join the numbered record files of one recording");
    stitch->add_option("BASE", stitchOptions.base, "first file to join (NAME_NNNN.kvr)")->required();
    stitch->add_option("--through", stitchOptions.through,
                       "series number of the last file to join; default: every following file");
    stitch->add_option("-o,--output", stitchOptions.output,
                       "file to write; default: Stitched_NAME_NNNN-MMMM.kvr in the base's folder");

    CLI11_PARSE(app, argc, argv);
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
    return 1;
}
