#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora {

// One option as a manual page lists it: "-j, --jobs N" and its text, with the values it
// lists below it as (name, text).
struct ManOption {
    std::string shortName; // "-j"; empty without one
    std::string longName;  // "--jobs"
    std::string value;     // "N"; empty for an option without a value
    std::string text;
    std::vector<std::pair<std::string, std::string>> items = {};
};

// A command line shown as it is typed, with what it does.
struct ManExample {
    std::string command;
    std::string text;
};

// A section: plain paragraphs (apart by blank lines; a line that starts with blanks starts
// a new line), then terms with their texts (a file, a variable), then options, then
// examples.
struct ManSection {
    std::string title;
    std::string text = {};
    std::vector<ManOption> options = {};
    std::vector<std::pair<std::string, std::string>> terms = {};
    std::vector<ManExample> examples = {};
};

// A manual page in plain words, for man(7). NAME, SYNOPSIS, COPYRIGHT and SEE ALSO are made
// from the fields; the sections come between SYNOPSIS and COPYRIGHT in the order given.
struct ManPage {
    std::string name; // "pelmora-import"
    int section = 1;
    std::string date;    // "2026-12-16"
    std::string source;  // "Pelmora 2000 0.1.0"
    std::string summary; // what NAME says after the dash
    // One line per form of the command line: "pelmora-import [options] PATH...";
    // words that start with '-' show in bold, the other words in italics.
    std::vector<std::string> synopsis;
    std::vector<ManSection> sections;
    std::string copyright;
    std::vector<std::string> seeAlso; // "pelmora(1)"
};

// A page of one of our programs, with the version, its date and the licence filled in.
ManPage programManPage(std::string name, std::string summary);

// `text` as one line of roff: backslashes, hyphens, quotes and the like escaped, other
// characters than ASCII as their code points, a leading dot kept from reading as a request.
std::string roffLine(std::string_view text);

// The page as roff for man(7).
std::string roffManPage(const ManPage& page);

// The whole of a page generator: writes the page to the one file its command line names.
// Returns the exit status.
int writeManPageProgram(int argc, char** argv, const ManPage& page);

} // namespace pelmora
