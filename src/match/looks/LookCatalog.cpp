/*
 * Turns a JSON template of board themes and dice designs into a checked catalog, with a built-in
 * look for a kind whose list does not begin with a free one. Get loads the template and hands its
 * root to Parse, where ReadKind runs a reader over each list and PutFirst then makes sure that
 * index 0 is free. A look is taken whole or left out: the readers return false at the first bad
 * field, and the entry is named in one problem text that Get logs. Get keeps the result in
 * function statics until the assets root changes.
 */
#include "match/looks/LookCatalog.hpp"

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"

namespace match {
namespace {

constexpr const char* CatalogPath = "Looks/Looks";
// Far above anything the game pays out in a long while, and well inside 32 bits.
constexpr int64_t MaxPrice = 1'000'000;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" as the templates read it, so the first look matches the drawn board exactly.
bool ReadHex(const nlohmann::json& j, const char* key, engine::Color& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    const std::string& s = it->get_ref<const std::string&>();
    // The length test comes first, so the pairs at 1, 3 and 5 below stay inside the string.
    if (s.size() != 7 || s[0] != '#') return false;
    float c[3];
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // For "#10394B" the first pair is 1 and 0, so 1 * 16 + 0 = 16 and red becomes 16 / 255,
        // about 0.063.
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written after all three pairs have been read, so a bad string leaves the caller's colour as
    // it was.
    out = {c[0], c[1], c[2], 1};
    return true;
}

bool ReadShape(const nlohmann::json& j, const char* key, engine::Shape& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    const std::string& s = it->get_ref<const std::string&>();
    if (s == "Rect")
        out = engine::Shape::Rect;
    else if (s == "RoundRect")
        out = engine::Shape::RoundRect;
    else if (s == "Circle")
        out = engine::Shape::Circle;
    else if (s == "Star")
        out = engine::Shape::Star;
    else
        return false;
    return true;
}

bool ReadNumber(const nlohmann::json& j, const char* key, float lo, float hi, float& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    // Both ends are allowed. The negated form also refuses NaN, for which each comparison is
    // false.
    if (!(v >= lo && v <= hi)) return false;
    out = static_cast<float>(v);
    return true;
}

// id, name and price, shared by both kinds.
template <class Look>
bool ReadHead(const nlohmann::json& j, Look& look) {
    if (!j.is_object()) return false;
    const auto id = j.find("id"), name = j.find("name"), price = j.find("price");
    if (id == j.end() || !id->is_string() || !LookCatalog::IsId(id->get_ref<const std::string&>())) return false;
    if (name == j.end() || !name->is_string()) return false;
    if (price == j.end() || !price->is_number_integer()) return false;
    // Read in 64 bits and bounded before it is narrowed, so a huge price cannot wrap round into a
    // valid 32-bit one.
    const auto p = price->get<int64_t>();
    if (p < 0 || p > MaxPrice) return false;
    look.id = id->get<std::string>();
    look.name = name->get<std::string>();
    look.price = static_cast<int32_t>(p);
    return true;
}

// Each field is required. A failure may leave the theme half filled, so the caller must drop it,
// as ReadKind does.
bool ReadBoard(const nlohmann::json& j, BoardTheme& t) {
    return ReadHead(j, t) && ReadHex(j, "table", t.table) && ReadHex(j, "frame", t.frame) &&
           ReadHex(j, "border", t.border) && ReadHex(j, "lines", t.lines) && ReadHex(j, "cell", t.cell) &&
           ReadHex(j, "star", t.star) && ReadHex(j, "yard", t.yard) && ReadShape(j, "cellShape", t.cellShape) &&
           ReadNumber(j, "cellRadius", 0, 20, t.cellRadius);
}

bool ReadDice(const nlohmann::json& j, DiceDesign& d) {
    return ReadHead(j, d) && ReadHex(j, "face", d.face) && ReadHex(j, "edge", d.edge) && ReadHex(j, "pip", d.pip) &&
           ReadShape(j, "pipShape", d.pipShape) && ReadNumber(j, "pipSize", 6, 20, d.pipSize) &&
           ReadNumber(j, "pipRadius", 0, 10, d.pipRadius);
}

// Divides by 255 just as ReadHex does, so a colour written here and the same one in the template
// give equal floats.
engine::Color Rgb(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

// The board and the die as tools/board/make_board.py draws them.
BoardTheme ClassicBoard() {
    // Price, cell shape and radius keep the struct's defaults; the price of 0 is what lets this
    // look stand first.
    BoardTheme t;
    t.id = "classic";
    t.name = "Classic";
    t.table = Rgb(0x10394B);
    t.frame = Rgb(0xF4EBDD);
    t.border = t.lines = Rgb(0x3E2C23);
    t.cell = t.yard = Rgb(0xFFFFFF);
    t.star = Rgb(0x90A4AE);
    return t;
}

DiceDesign ClassicDice() {
    DiceDesign d;
    d.id = "classic";
    d.name = "Classic";
    d.face = Rgb(0xFFFFFF);
    d.edge = Rgb(0xD5DEE3);
    d.pip = Rgb(0x263238);
    return d;
}

template <class Look, class Reader>
void ReadKind(const nlohmann::json& j, const char* key, Reader read, std::vector<Look>& out, std::string& problems) {
    const auto list = j.is_object() ? j.find(key) : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        problems += std::string(problems.empty() ? "" : "; ") + "no list of " + key;
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        Look look;
        bool fine = read((*list)[i], look);
        // Ids stay unique because Find returns the first match: the earlier of two entries wins. A
        // rejected entry does not reserve its id, as it is never put in `out`.
        for (const Look& l : out) fine = fine && l.id != look.id;
        if (fine) {
            out.push_back(std::move(look));
        } else {
            problems += std::string(problems.empty() ? "" : "; ") + key + "[" + std::to_string(i) + "] left out";
        }
    }
}

// A list whose first look is not free gets `own` in front, in place of any look of the same id.
template <class Look>
void PutFirst(std::vector<Look>& looks, Look own) {
    if (!looks.empty() && looks.front().price == 0) return;
    // Dropping the namesake first keeps ids unique. With "night" at 200 followed by "classic" at
    // 0, the result is the built-in "classic", then "night".
    std::erase_if(looks, [&](const Look& l) { return l.id == own.id; });
    looks.insert(looks.begin(), std::move(own));
}

}  // namespace

bool LookCatalog::IsId(const std::string& id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

LookCatalog LookCatalog::BuiltIn() {
    LookCatalog c;
    c.boards_.push_back(ClassicBoard());
    c.dice_.push_back(ClassicDice());
    return c;
}

LookCatalog LookCatalog::Parse(const nlohmann::json& j, std::string* error) {
    LookCatalog c;
    std::string problems;
    ReadKind(j, "boards", ReadBoard, c.boards_, problems);
    ReadKind(j, "dice", ReadDice, c.dice_, problems);
    // The first look is the free one the board starts with; a list without a readable one gets the built-in.
    PutFirst(c.boards_, ClassicBoard());
    PutFirst(c.dice_, ClassicDice());
    if (error) *error = problems;
    return c;
}

const LookCatalog& LookCatalog::Get() {
    // Read once for each assets folder (tests run engines over folders of their own).
    static std::optional<LookCatalog> loaded;
    static std::filesystem::path loadedFrom;
    engine::Engine* e = engine::Engine::TryGet();
    // Without an engine nothing is marked as loaded, so a later call with one still reads the
    // file.
    if (!e) {
        static const LookCatalog builtIn = BuiltIn();
        return builtIn;
    }
    if (loaded && loadedFrom == e->Res().Root()) return *loaded;
    // A failed load is stored as the built-in catalog under this root, so a missing file is not
    // tried again at each call. Assigning `loaded` replaces the catalog in place: references into
    // an earlier folder's lists must not be kept.
    loadedFrom = e->Res().Root();
    loaded = [e] {
        std::string why;
        const auto res = e->Res().LoadSync(engine::ResourceKind::Template, CatalogPath, &why);
        // dynamic_cast gives null both for null and for a resource of another type, so both end in
        // the fallback below.
        const auto* tpl = dynamic_cast<const engine::TemplateAsset*>(res.get());
        if (!tpl || !tpl->root) {
            engine::Log::Warning("Looks: " + std::string(CatalogPath) + " does not load (" +
                                 (why.empty() ? std::string("no such file") : why) +
                                 "); only the board's own look is on sale");
            return BuiltIn();
        }
        std::string problems;
        LookCatalog c = Parse(*tpl->root, &problems);
        if (!problems.empty()) engine::Log::Warning("Looks: " + std::string(CatalogPath) + ": " + problems);
        return c;
    }();
    return *loaded;
}

int32_t LookCatalog::Find(LookKind kind, const std::string& id) const {
    for (size_t i = 0; i < Count(kind); ++i)
        if (IdAt(kind, i) == id) return static_cast<int32_t>(i);
    return -1;
}

// at() throws std::out_of_range on a bad index, so a -1 from Find must be tested before it is used
// here.
const std::string& LookCatalog::IdAt(LookKind kind, size_t index) const {
    return kind == LookKind::Board ? boards_.at(index).id : dice_.at(index).id;
}

const std::string& LookCatalog::NameAt(LookKind kind, size_t index) const {
    return kind == LookKind::Board ? boards_.at(index).name : dice_.at(index).name;
}

int32_t LookCatalog::PriceAt(LookKind kind, size_t index) const {
    return kind == LookKind::Board ? boards_.at(index).price : dice_.at(index).price;
}

}  // namespace match
