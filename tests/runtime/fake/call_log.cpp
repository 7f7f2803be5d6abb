/*
 * Filters CallLog lines by method name and answers scripted results for Scripts. take tries the
 * object-qualified key before the plain method key. Within a key, a queued one-shot result comes
 * before the standing one.
 */
#include "fake/call_log.h"

#include <algorithm>

namespace fake {

std::string methodOf(const std::string& line) {
    std::size_t dot = line.find('.');
    std::size_t paren = line.find('(');
    // A line without "(" has an empty method name, which matches only an empty entry in `methods`.
    if (paren == std::string::npos) return {};
    // Names such as "texture3.level0" have more than one dot: the method follows the last before "(".
    dot = line.rfind('.', paren);
    return line.substr(dot + 1, paren - dot - 1);
}

static bool listed(const std::vector<std::string>& methods, const std::string& line) {
    return std::find(methods.begin(), methods.end(), methodOf(line)) != methods.end();
}

std::vector<std::string> CallLog::only(const std::vector<std::string>& methods) const {
    std::vector<std::string> result;
    for (const auto& line : lines_)
        if (methods.empty() || listed(methods, line)) result.push_back(line);
    return result;
}

std::vector<std::string> CallLog::without(const std::vector<std::string>& methods) const {
    std::vector<std::string> result;
    for (const auto& line : lines_)
        if (!listed(methods, line)) result.push_back(line);
    return result;
}

bool Scripts::takeKey(const std::string& key, std::int64_t& result) {
    auto once = once_.find(key);
    if (once != once_.end() && !once->second.empty()) {
        // Only the front entry is consulted. Each matching call counts its skip down and returns
        // false, even if a standing result exists for that key. With once("Clear", 5, 1), the
        // first Clear call gets nothing scripted and the second gets 5.
        auto& [skip, scripted] = once->second.front();
        if (skip > 0) {
            --skip;
            return false;
        }
        result = scripted;
        once->second.pop_front();
        return true;
    }
    auto standing = always_.find(key);
    if (standing != always_.end()) {
        result = standing->second;
        return true;
    }
    return false;
}

bool Scripts::take(const std::string& object, const std::string& method, std::int64_t& result) {
    // || stops at the first key that answers, so a qualified answer leaves the plain key's queue
    // untouched.
    return takeKey(object + "." + method, result) || takeKey(method, result);
}

}  // namespace fake
