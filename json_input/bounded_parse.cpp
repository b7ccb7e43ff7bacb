#include "json_input/bounded_parse.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlan::json_input {
namespace {

using Json = nlohmann::ordered_json;

// Builds the document as the library's own parser does, but appends each object member:
// the library's ordered object looks up every key as it is inserted, in time that grows
// with the square of the members. A key given twice is settled as the library settles it
// once its object closes: the first place, the last value.
class Builder {
  public:
    Builder(int max_depth, std::size_t max_values)
        : max_depth_(max_depth), max_values_(max_values) {}

    Json take() { return std::move(root_); }

    bool null() { return put(nullptr); }
    bool boolean(bool b) { return put(b); }
    bool number_integer(Json::number_integer_t n) { return put(n); }
    bool number_unsigned(Json::number_unsigned_t n) { return put(n); }
    bool number_float(Json::number_float_t n, const Json::string_t&) { return put(n); }
    bool string(Json::string_t& s) { return put(s); }
    bool binary(Json::binary_t& b) { return put(b); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& k) {
        key_ = k;
        return true;
    }
    bool end_object() {
        settle(open_.back()->get_ref<Json::object_t&>());
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    // Thrown as the parser made it: callers tell out_of_range from parse_error.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

  private:
    // `depth` counts the arrays and objects around the one that opens.
    bool open(Json container) {
        if (static_cast<int>(open_.size()) >= max_depth_)
            throw TooDeep("arrays and objects nest deeper than " + std::to_string(max_depth_));
        open_.push_back(&place(std::move(container)));
        return true;
    }
    bool put(Json value) {
        place(std::move(value));
        return true;
    }
    // An array or object is counted as it opens, any other value once it is read. The
    // containers that are open only grow once the last of their members is closed, so
    // the pointers to them hold.
    Json& place(Json value) {
        if (values_++ == max_values_)
            throw TooManyValues("more than " + std::to_string(max_values_) + " values");
        if (open_.empty()) return root_ = std::move(value);
        Json& parent = *open_.back();
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return items.back();
        }
        auto& members = parent.get_ref<Json::object_t&>();
        members.emplace_back(std::move(key_), std::move(value));
        return members.back().second;
    }

    static void settle(Json::object_t& object) {
        Json::object_t::Container& members = object;
        if (members.size() < 2) return;
        std::unordered_map<std::string_view, std::size_t> first;
        first.reserve(members.size());
        std::vector<bool> repeated(members.size(), false);
        bool any = false;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto [at, inserted] = first.emplace(members[i].first, i);
            if (!inserted) {
                members[at->second].second = std::move(members[i].second);
                repeated[i] = any = true;
            }
        }
        if (!any) return;
        Json::object_t::Container kept;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!repeated[i]) kept.emplace_back(members[i].first, std::move(members[i].second));
        }
        members.swap(kept);
    }

    const int max_depth_;
    const std::size_t max_values_;
    std::size_t values_ = 0;
    Json root_;
    std::vector<Json*> open_;
    Json::string_t key_;
};

}  // namespace

nlohmann::ordered_json parse(std::string_view text, int max_depth, std::size_t max_values) {
    Builder builder(max_depth, max_values);
    Json::sax_parse(text, &builder);
    return builder.take();
}

}  // namespace vorlan::json_input
