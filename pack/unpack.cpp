// Writing assets back out as files, and listing a folder as a file list for create().
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "pack/file_io.hpp"
#include "pack/secure_pack.hpp"
#include "pack/unicode_lower.hpp"

namespace vorlan::pack {
namespace {

// A name with a ".." segment, or one the platform reads as rooted, would leave the folder.
bool leads_outside(const std::string& normalized_name) {
    const std::filesystem::path relative(normalized_name);
    if (relative.has_root_path()) return true;
    for (const auto& segment : relative) {
        if (segment == "..") return true;
    }
    return false;
}

// The listing in the order the system gives it; a later path with the same key takes the
// earlier one's place.
class Listing {
  public:
    void add_folder(const std::string& path) {
        for (const auto& item : std::filesystem::directory_iterator(path)) {
            const std::string child = path + "/" + item.path().filename().string();
            if (std::filesystem::is_directory(child)) {
                add_folder(child);
            } else {
                add_file(child);
            }
        }
    }

    FileList take() { return std::move(list_); }

  private:
    void add_file(const std::string& path) {
        const auto [found, added] = position_.try_emplace(unicode_lower(path), list_.size());
        if (added) {
            list_.emplace_back(found->first, path);
        } else {
            list_[found->second].second = path;
        }
    }

    FileList list_;
    std::unordered_map<std::string, std::size_t> position_;
};

}  // namespace

void SecurePack::unpack(const std::filesystem::path& output_dir,
                        const std::vector<std::string>& logical_names, bool exist_ok) {
    std::filesystem::create_directories(output_dir);
    for (const std::string& logical_name : logical_names) {
        const SharedBytes asset = load(logical_name);
        const std::string name = normalize_name(logical_name);
        if (leads_outside(name)) {
            throw std::invalid_argument("Asset name leads outside the output folder: " + name);
        }
        const std::filesystem::path out_path = output_dir / name;
        std::filesystem::create_directories(out_path.parent_path());
        if (!exist_ok && std::filesystem::exists(out_path)) {
            throw FileExistsError("File already exists: " + out_path.string());
        }
        write_file(out_path, {*asset});
    }
}

FileList SecurePack::build_dict(const std::string& path) {
    Listing listing;
    listing.add_folder(path);
    return listing.take();
}

}  // namespace vorlan::pack
