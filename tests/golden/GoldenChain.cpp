#include "tests/golden/GoldenChain.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ff::golden {

bool Append(Chain& chain, const std::string& file, double join) {
    std::ifstream in(file);
    if (!in) return false;
    double last = 0;
    std::string line;
    std::ostringstream out;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        double time = 0;
        if (!(words >> time)) continue;
        std::string rest;
        std::getline(words, rest);
        last = std::max(last, time);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f", time + chain.start);
        out << stamp << rest << '\n';
    }
    chain.text += out.str();
    chain.end = chain.start + last;
    chain.start = chain.end + join;
    return true;
}

std::vector<std::string> FreshSaveScripts(const std::string& dir) {
    std::vector<std::string> files{dir + "/Demo.input"};
    for (int level = 1; level <= 10; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "/Level%02d.input", level);
        files.push_back(dir + name);
    }
    return files;
}

}  // namespace ff::golden
