#pragma once
// The coin sum the program prints on a level's line, "balance B + payout P ... - purchases S = C",
// read back term by term, so that a test can check that a line adds up whatever its columns.
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace TestSupport {

struct CoinSum {
    struct Term {
        char sign;  // '+' for coins in, '-' for coins out
        std::string label;
        std::int64_t coins;
    };
    std::int64_t opening = 0;
    std::int64_t closing = 0;
    std::vector<Term> terms;

    // What the terms add to the opening balance.
    std::int64_t Net() const {
        std::int64_t net = 0;
        for (const Term& t : terms) net += t.sign == '+' ? t.coins : -t.coins;
        return net;
    }
    // The coins of the column `label` as printed; none when the sum has no such column.
    std::optional<std::int64_t> Column(const std::string& label) const {
        for (const Term& t : terms)
            if (t.label == label) return t.coins;
        return std::nullopt;
    }
};

// Reads the first coin sum in `text`; none when there is none.
inline std::optional<CoinSum> ReadCoinSum(const std::string& text) {
    static const std::regex whole(R"(balance (-?\d+)((?: [+-] [a-z ]+ -?\d+)*) = (-?\d+))");
    static const std::regex term(R"( ([+-]) ([a-z ]+?) (-?\d+))");
    std::smatch m;
    if (!std::regex_search(text, m, whole)) return std::nullopt;
    CoinSum sum;
    sum.opening = std::stoll(m[1]);
    sum.closing = std::stoll(m[3]);
    const std::string terms = m[2];
    for (auto it = std::sregex_iterator(terms.begin(), terms.end(), term); it != std::sregex_iterator(); ++it)
        sum.terms.push_back({(*it)[1].str()[0], (*it)[2], std::stoll((*it)[3])});
    return sum;
}

}  // namespace TestSupport
