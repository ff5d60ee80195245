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
    DecodeFormat format = DecodeFormat::Table;
    const std::map<std::string, DecodeFormat> formats{{"table", DecodeFormat::Table}, {"jsonl", DecodeFormat::Jsonl}};
    CLI::App* decode = app.add_subcommand("decode", "Print every packet of a record file");
    decode->add_option("FILE", decodePath, "record file (.kvr)")->required();
    decode->add_option("--format", format, "table or jsonl")->transform(CLI::CheckedTransformer(formats));

    std::string infoPath;
    CLI::App* info = app.add_subcommand("info", "Print the summary of a record file");
    info->add_option("FILE", infoPath, "record file (.kvr)")->required();

    CLI11_PARSE(app, argc, argv);
    if (*decode)
        return RunDecode(decodePath, format);
    if (*info)
        return RunInfo(infoPath);
    return 1;
}
