/*
 * Parses a whole document held in memory into a tree of XmlElement by recursive descent. The
 * private helpers share one cursor, i_: each starts where the last stopped and leaves it just past
 * what it consumed, so their call order is the grammar. Document() reads an optional declaration
 * and exactly one root, and each element owns its children, so the pointers from All() stay valid
 * only while the tree lives.
 */
#pragma once
// A small XML reader for tests that open a program's XML output: elements, attributes in double
// quotes, text and the five standard entities. Anything malformed throws std::runtime_error.
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;
    std::string text;

    // A missing attribute throws rather than reading as empty, so a test cannot mistake absence
    // for an empty value.
    std::string Attr(const std::string& key) const {
        const auto it = attributes.find(key);
        if (it == attributes.end()) throw std::runtime_error("<" + name + "> has no " + key);
        return it->second;
    }
    // Every descendant named `tag` whose class is `cls` (any class when empty), in document order.
    void Collect(const std::string& tag, const std::string& cls, std::vector<const XmlElement*>& out) const {
        for (const auto& c : children) {
            if (c->name == tag &&
                (cls.empty() || (c->attributes.count("class") && c->attributes.at("class") == cls)))
                out.push_back(c.get());
            // The search goes below matches and non-matches alike, so nested matches are found
            // too; the starting element itself is not tested.
            c->Collect(tag, cls, out);
        }
    }
    std::vector<const XmlElement*> All(const std::string& tag, const std::string& cls = "") const {
        std::vector<const XmlElement*> out;
        Collect(tag, cls, out);
        return out;
    }
};

class XmlReader {
  public:
    explicit XmlReader(std::string text) : s_(std::move(text)) {}
    std::unique_ptr<XmlElement> Document() {
        Space();
        if (s_.compare(i_, 5, "<?xml") == 0) {
            const std::size_t end = s_.find("?>", i_);
            if (end == std::string::npos) Fail("unclosed declaration");
            i_ = end + 2;
        }
        Space();
        auto root = Element();
        Space();
        if (i_ != s_.size()) Fail("text after the root element");
        return root;
    }

  private:
    // The reported position is the cursor, not always the exact fault: while Decode runs, i_ still
    // marks the start of the value or text being decoded.
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error("XML at " + std::to_string(i_) + ": " + why);
    }
    void Space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    void Expect(char c) {
        if (i_ >= s_.size() || s_[i_] != c) Fail(std::string("expected '") + c + "'");
        ++i_;
    }
    std::string Name() {
        const std::size_t start = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                                  s_[i_] == '_' || s_[i_] == ':'))
            ++i_;
        if (i_ == start) Fail("expected a name");
        return s_.substr(start, i_ - start);
    }
    std::string Decode(const std::string& raw) const {
        static const std::map<std::string, char> entities = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        std::string out;
        for (std::size_t k = 0; k < raw.size(); ++k) {
            // Only an attribute value can trip this, since text is already cut at the next '<'.
            if (raw[k] == '<') Fail("'<' inside text or a value");
            if (raw[k] != '&') {
                out += raw[k];
                continue;
            }
            // For "a&lt;b", k is 1 and semi is 4, so the name is the two characters "lt"; k then
            // moves to 4 and the loop goes on at 'b'. Numeric references are not in the table and
            // fail as unknown.
            const std::size_t semi = raw.find(';', k);
            if (semi == std::string::npos) Fail("unterminated entity");
            const auto it = entities.find(raw.substr(k + 1, semi - k - 1));
            if (it == entities.end()) Fail("unknown entity");
            out += it->second;
            k = semi;
        }
        return out;
    }
    // Expects i_ on the '<' and returns with it just after the element's end. Comments, CDATA and
    // doctypes fail in Name(), because '!' cannot begin a name here.
    std::unique_ptr<XmlElement> Element() {
        Expect('<');
        auto e = std::make_unique<XmlElement>();
        e->name = Name();
        for (;;) {
            Space();
            if (i_ < s_.size() && s_[i_] == '/') {
                ++i_;
                Expect('>');
                return e;
            }
            if (i_ < s_.size() && s_[i_] == '>') {
                ++i_;
                break;
            }
            const std::string key = Name();
            Expect('=');
            Expect('"');
            const std::size_t end = s_.find('"', i_);
            if (end == std::string::npos) Fail("unterminated value");
            // emplace refuses a key that is already present, which is how a repeated attribute is
            // caught.
            if (!e->attributes.emplace(key, Decode(s_.substr(i_, end - i_))).second) Fail("repeated " + key);
            i_ = end + 1;
        }
        for (;;) {
            const std::size_t lt = s_.find('<', i_);
            if (lt == std::string::npos) Fail("unclosed <" + e->name + ">");
            // Text from before, between and after the children is joined in one string:
            // <p>a<b/>c</p> gives "ac", and where the child stood is not kept.
            e->text += Decode(s_.substr(i_, lt - i_));
            i_ = lt;
            if (s_.compare(i_, 2, "</") == 0) {
                i_ += 2;
                if (Name() != e->name) Fail("</...> does not close <" + e->name + ">");
                Space();
                Expect('>');
                return e;
            }
            // The '<' is left unread because the nested call expects to consume it.
            e->children.push_back(Element());
        }
    }
    std::string s_;
    std::size_t i_ = 0;
};

}  // namespace TestSupport
