// The favourites: a picture and its thumbnail per finished treat, saved whole or not at all,
// listed and deleted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/SingleTon.h"

namespace engine {
class RenderTexture;
}

class FavoriteManager : public SingleTon<FavoriteManager> {
public:
    // Saves the render target's picture and a thumbnail 0.65 times its size (sides cut to whole
    // pixels), both PNG without alpha, under a name no other favourite has; calls done(true)
    // when both are written. On any failure nothing of the new favourite is left and
    // done(false) follows; so it does without a storage root. Blocks for both encodings.
    void saveToFavorite(engine::RenderTexture* renderTexture, std::function<void(bool)> done,
                        std::string folder);
    // Appends the full paths of the pictures and of the thumbnails in folder's favourites, in
    // the file system's order (pair them by file name). False, with a log line, when a folder
    // that is there could not be read (or is not a folder of its own): nothing is then listed,
    // never a part. Missing folders are no favourites yet.
    bool obtainFavoritePaths(std::vector<std::string>& pictures,
                             std::vector<std::string>& thumbnails, std::string folder);
    // Appends the full path of every regular file in dir whose name ends in ".png" or ".jpg"
    // (as written, lower case); sub-folders, links and other files are left out. False as for
    // obtainFavoritePaths, with nothing appended.
    bool getFilesPathByDir(const std::string& dir, std::vector<std::string>& out);
    // Deletes the file when it is a regular file itself; a folder, a link or anything else in
    // its place is left as it is (logged, false). A missing path is no error.
    bool deleteFile(const std::string& path);

    // What saves and deletions cut short by the end of the process leave in folder's
    // favourites, removed and their paths appended: the temporaries of pictures and thumbnails,
    // and the pictures without a thumbnail (never listed as favourites). Only regular files
    // named as favourites are touched; a picture goes only when its thumbnail's folder is there
    // and plainly holds nothing of its name. Without a storage root it does nothing.
    void removeLeftovers(const std::string& folder, std::vector<std::string>& removed);
    // A favourite's file name: the millisecond count, negative from earlier versions, ".png".
    static bool isFavoriteFileName(const std::string& name);

private:
    friend class SingleTon<FavoriteManager>;
    FavoriteManager() = default;
    ~FavoriteManager() = default;

    float m_fThumbnailScale = 0.65f;
};
