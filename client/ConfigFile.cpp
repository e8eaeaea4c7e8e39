/*
 * Holds an ini-style options file in memory as sections of key=value entries and turns it back
 * into text. Load reads at most kLargestRead bytes and passes the text to LoadText, which appends
 * sections to those already held. Save rebuilds the whole file from the header, the sections and
 * CR LF line ends, then hands it to the platform writer. Getters find a key through every section
 * sharing a name, while setters work on the first such section or append a new one. Typed values
 * are converted from or to text on each call.
 */
#include "client/ConfigFile.h"


#include "client/TextUtils.h"
#include "platform/Platform.h"
#include "platform/WholeFile.h"

namespace {

const char kHeader[] =
    "## This is a config file for the Velmora Online Client\r\n"
    "## Don't edit unless you know what you are doing!\r\n"
    "\r\n";

// Names and values reach the file unquoted, and some of them come from the
// server (channel and character names). A line break inside one would start a
// line of its own, a forged entry or section, so breaks are written as blanks.
std::string OneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

}  // namespace

ConfigFile::~ConfigFile() { Clear(); }

void ConfigFile::Clear() { sections.clear(); }

bool ConfigFile::Load(const std::string& filePath) {
    path = filePath;
    std::string content;
    if (!platform::ReadWholeFile(filePath, content, kLargestRead))
        return false;
    // The reader stops one byte past the bound. A line cut there goes with
    // the rest: its value would be a shortened one ("windowwidth=12" of
    // "windowwidth=1280").
    if (content.size() > kLargestRead)
        content.resize(content.rfind('\n') + 1);
    LoadText(content);
    return true;
}

void ConfigFile::LoadText(const std::string& content) {
    // The section being filled; it moves into sections when the next header starts or the text
    // ends, so sections keep file order.
    std::unique_ptr<ConfigSection> current;
    size_t start = 0;
    for (;;) {
        const size_t end = content.find('\n', start);
        std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A carriage return before the line feed belongs to the line end.
        if (end != std::string::npos && !line.empty() && line.back() == '\r')
            line.pop_back();

        if (line.compare(0, 2, "##") == 0) {
            // A comment.
        } else if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            if (current)
                sections.push_back(std::move(current));
            current = std::make_unique<ConfigSection>();
            current->name = line.substr(1, line.size() - 2);
        } else {
            // The key ends at the first "=", so "a=b=c" gives key "a" and value "b=c". A key line
            // before any header has no section and is dropped.
            const size_t equals = line.find('=');
            if (equals != std::string::npos && current) {
                auto entry = std::make_unique<ConfigEntry>();
                entry->key = line.substr(0, equals);
                entry->value = line.substr(equals + 1);
                current->entries.push_back(std::move(entry));
            }
        }

        // The piece after the last line feed is handled too; it is empty when the text ends in a
        // line feed, and it then matches nothing.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (current)
        sections.push_back(std::move(current));
}

bool ConfigFile::Save(const std::string& filePath) const {
    std::string content = kHeader;
    for (const auto& section : sections) {
        content += "[" + OneLine(section->name) + "]\r\n";
        for (const auto& entry : section->entries)
            content += OneLine(entry->key) + "=" + OneLine(entry->value) + "\r\n";
        // The blank line ends the section on disk; reading skips it because it is neither a header
        // nor holds "=".
        content += "\r\n";
    }

    // Written beside the old file and swapped in only when complete: a crash
    // or a full disk in the middle of a save never costs the options.
    return platform::WriteFileSafely(filePath, content);
}

// Every section with the name is searched in order, so a key missing from the first of two
// "[chat]" sections can still be found in the second.
ConfigEntry* ConfigFile::Find(const std::string& section, const std::string& key) const {
    for (const auto& candidate : sections) {
        if (candidate->name != section)
            continue;
        for (const auto& entry : candidate->entries)
            if (entry->key == key)
                return entry.get();
    }
    return nullptr;
}

bool ConfigFile::HasKey(const std::string& section, const std::string& key) const {
    return Find(section, key) != nullptr;
}

std::string ConfigFile::GetString(const std::string& section, const std::string& key) const {
    const ConfigEntry* entry = Find(section, key);
    return entry ? entry->value : std::string();
}

int32_t ConfigFile::GetInt(const std::string& section, const std::string& key) const {
    return ReadLeadingInt(GetString(section, key));
}

bool ConfigFile::GetBool(const std::string& section, const std::string& key) const {
    return GetString(section, key) == "true";
}

void ConfigFile::SetString(const std::string& section, const std::string& key, const std::string& value) {
    // A new section goes to the end, so Save writes it after all the sections that were read.
    ConfigSection* target = FindSection(section);
    if (!target) {
        sections.push_back(std::make_unique<ConfigSection>());
        target = sections.back().get();
        target->name = section;
    }
    // Only the first entry with the key is changed; later duplicates keep their old values.
    for (const auto& entry : target->entries) {
        if (entry->key == key) {
            entry->value = value;
            return;
        }
    }
    auto entry = std::make_unique<ConfigEntry>();
    entry->key = key;
    entry->value = value;
    target->entries.push_back(std::move(entry));
}

void ConfigFile::SetInt(const std::string& section, const std::string& key, int32_t value) {
    SetString(section, key, std::to_string(value));
}

void ConfigFile::SetBool(const std::string& section, const std::string& key, bool value) {
    SetString(section, key, value ? "true" : "false");
}

bool ConfigFile::RemoveKey(const std::string& section, const std::string& key) {
    for (const auto& candidate : sections) {
        if (candidate->name != section)
            continue;
        auto& entries = candidate->entries;
        // Only the first match is erased. Erasing destroys the entry, so pointers from
        // GetSectionEntries to it are left dangling.
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->key == key) {
                entries.erase(it);
                return true;
            }
        }
    }
    return false;
}

ConfigSection* ConfigFile::FindSection(const std::string& name) const {
    for (const auto& section : sections)
        if (section->name == name)
            return section.get();
    return nullptr;
}

std::vector<ConfigEntry*> ConfigFile::GetSectionEntries(const std::string& name) const {
    std::vector<ConfigEntry*> entries;
    if (const ConfigSection* section = FindSection(name))
        for (const auto& entry : section->entries)
            entries.push_back(entry.get());
    return entries;
}

bool ConfigFile::IsStorableKey(const std::string& key) {
    // A key "[a" with value "b]" would be written as "[a=b]" and read back as a section header. An
    // empty key is accepted and reads back as "=value".
    return key.find_first_of("=\r\n") == std::string::npos && key.compare(0, 2, "##") != 0 &&
           (key.empty() || key.front() != '[');
}

bool ConfigFile::IsStorableSection(const std::string& name) {
    // An empty name would be written as "[]", which LoadText does not take as a header.
    return !name.empty() && name.find_first_of("]\r\n") == std::string::npos;
}
