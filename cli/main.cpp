// kovaro-cli: capture decoding and file tools for scripts and terminals.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <string>

#include "commands.h"

int main(int argc, char** argv)
{
    using namespace kovaro::cli;
    CLI::App app{"Kovaro command-line tool: decode and inspect PD Kovaro record files"};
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
    std::string fieldsPath;
    long long fieldsPacket = -1;
    std::string fieldsNode;
    bool dumpTables = false;
    CLI::App* fields = app.add_subcommand("fields", "Print the decoded tree and field list of one packet");
    CLI::Option* fieldsFile = fields->add_option("FILE", fieldsPath, "record file (.kvr)");
    CLI::Option* packetOption = fields->add_option("--packet", fieldsPacket, "packet number, from 0 (\"Packet #N\")");
    CLI::Option* nodeOption =
        fields->add_option("--node", fieldsNode, "tree node code in hexadecimal (default: the node the tree selects)");
    CLI::Option* dumpOption =
        fields->add_flag("--dump-tables", dumpTables, "print every field table and value list instead");
    dumpOption->excludes(fieldsFile)->excludes(packetOption)->excludes(nodeOption);

    CLI11_PARSE(app, argc, argv);
    if (*simulate)
        return RunSimulate(sim);
    if (*decode)
        return RunDecode(decodePath, decodeOptions);
    if (*info)
        return RunInfo(infoPath);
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
}
