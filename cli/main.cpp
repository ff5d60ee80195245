// kovaro-cli: capture decoding and file tools for scripts and terminals.
#include <CLI/CLI.hpp>

#include <map>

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

    CLI11_PARSE(app, argc, argv);
    if (*decode)
        return RunDecode(decodePath, decodeOptions);
    if (*info)
        return RunInfo(infoPath);
    return 1;
}
