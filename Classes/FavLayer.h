// The favourites gallery: the saved thumbnails in a carousel strip, with buttons to delete,
// e-mail or save the selected favourite to the album, and one to go back home.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/BaseLayer.h"
#include "Classes/Depends/utils/KDGridViewScrollCallback.h"
#include "Classes/Depends/utils/ToolSpriteDelegate.h"
#include "Classes/FavThumbnail.h"
#include "engine/base/RefPtr.h"

class KDGridView;
class KFavoriteAdapter;
class ToolSprite;

class FavLayer : public BaseLayer, public KDGridViewScrollCallback, public ToolSpriteDelegate {
public:
    enum ButtonTag { kDeleteTag = 0, kEmailTag = 1, kCameraTag = 2, kBackTag = 10 };
    static constexpr const char* kBackgroundPicture = "images/ui/favorite/bg_favorite.jpg";
    static constexpr const char* kFolder = "Yumbelle";
    static constexpr const char* kFavKey = "Fav";
    static constexpr int kDialogCode = 100;
    static constexpr const char* kDeleteQuestion =
        "Are you sure you want to delete your Yumbelle ?";
    static constexpr const char* kAlbumDone = "Your Yumbelle has been added to the album!";
    static constexpr const char* kAlbumFailed = "Save to album Failed!";
    // What the player is told when the favourites could not be read, a favourite could not be
    // deleted, or its mail could be neither handed over nor kept.
    static constexpr const char* kListFailed = "Load Favorites Failed!";
    static constexpr const char* kDeleteFailed = "Delete Favorite Failed!";
    static constexpr const char* kMailFailed = "Send Mail Failed!";
    static constexpr const char* kEmailSubject = "Check out the Yumbelle";
    static constexpr const char* kEmailBody =
        "I just made app from the link below and see if you can make a better one!";
    // An item this close to the middle (points) is drawn in front of its neighbours.
    static constexpr float kFrontDistance = 70.f;
    static constexpr float kMinScale = 0.5f;
    // A finished scroll selects the last item drawn larger than this.
    static constexpr float kSelectedScale = 0.9f;

    // nullptr when a sprite of the screen cannot be made; a broken picture stands in with an
    // empty texture.
    static FavLayer* create();
    ~FavLayer() override;

    // The lists, from the favourites folders, ordered by file name. Folders that could not be
    // read list nothing, and the screen says so once it is shown.
    bool initData() override;
    // Background, strip and buttons.
    bool initUI() override;
    // Stores "Fav" = true, so the home screen skips its ad wait on the way back.
    void onEnter() override;

    void onScrolling(float x, float y) override;
    void onScrollEnd(float x, float y) override;
    void onTouchUp(ToolSprite* sprite, engine::Touch* touch) override;
    void onNegativeClick(void* data) override;
    void onPositiveClick(void* data) override;
    void saveToAlbumCallback(bool ok);
    // The back key goes home at once, unless a dialog is up.
    void onKeyReleased(int keyCode) override;

    const std::vector<std::string>& getThumbnailPaths() const { return m_thumbnailPaths; }
    const std::vector<std::string>& getPicturePaths() const { return m_picturePaths; }
    const std::vector<engine::RefPtr<FavThumbnail>>& getThumbnails() const {
        return m_thumbnailSprites;
    }
    KDGridView* getGridView() const { return m_pGridView; }
    int getSelectedIndex() const { return m_iSelectedIndex; }
    ToolSprite* getDeleteBtn() const { return m_pDeleteBtn; }
    ToolSprite* getEmailBtn() const { return m_pEmailBtn; }
    ToolSprite* getCameraBtn() const { return m_pCameraBtn; }
    ToolSprite* getBackBtn() const { return m_pBackBtn; }
    // The carousel scale of an item `distance` points from the middle of a strip `width` wide,
    // before it is held at the minimum.
    static float carouselScale(float distance, float width);

protected:
    friend class BaseLayer;
    FavLayer() = default;

private:
    ToolSprite* addButton(const char* picture, int tag, float x, float y, engine::Point anchor,
                          BorderType horizontalBorder);
    // A single-button dialog that blocks the buttons until it is answered.
    void showFailure(const char* message);
    void setButtonsBlocked(bool blocked);
    // Distance (points, along the strip) between the middle of the strip and each item of
    // [begin, end), from begin on (infinite for an item not on the stage).
    std::vector<float> distancesFromMiddle(size_t begin, size_t end) const;
    // The carousel scale of every item on the stage; items within kFrontDistance come to the
    // front. `log` writes the scroll's log line for the items on or near the screen.
    void applyCarouselScale(bool log);
    // Scales, item 0 in front and selected, or -1 for an empty strip; bounce off.
    void resetStrip();
    // Decodes the thumbnails of items on screen, frees those far from it, and schedules the
    // items just off screen to be decoded one a frame.
    void refreshThumbnails();
    void prefetchThumbnail();
    // How far from the middle an item's thumbnail is decoded ahead.
    float prefetchDistance() const;
    // What the strip's start will show once favourite `selected` is deleted, in m_decodeForDelete.
    void planDecodingForDelete(size_t selected);
    // Decoding and freeing thumbnail `index`, kept count of in m_decoded.
    void loadThumbnail(size_t index);
    void unloadThumbnail(size_t index);
    void showDialog(const char* message, int buttons);
    bool hasSelection() const;
    // The adapter's data: the thumbnails, in order.
    std::vector<engine::Sprite*> thumbnailSpritePointers() const;

    std::vector<std::string> m_thumbnailPaths;
    std::vector<std::string> m_picturePaths;
    std::vector<engine::RefPtr<FavThumbnail>> m_thumbnailSprites;
    // Indices of the thumbnails this layer decoded and has not let go of yet.
    std::vector<size_t> m_decoded;
    // Child of the content sub-layer; not owned here.
    KDGridView* m_pGridView = nullptr;
    // Held by the grid.
    KFavoriteAdapter* m_pAdapter = nullptr;
    int m_iSelectedIndex = -1;
    // The director's frame the last delete was asked about or made in; nothing is decoded
    // ahead in it.
    uint64_t m_busyFrame = UINT64_MAX;
    // Thumbnails the strip's start will show if the favourite asked about is deleted, to
    // decode while the question is up.
    std::vector<size_t> m_decodeForDelete;
    // The last listing could not read a favourites folder.
    bool m_bListFailed = false;
    // Children of the UI sub-layer; not owned here.
    ToolSprite* m_pDeleteBtn = nullptr;
    ToolSprite* m_pEmailBtn = nullptr;
    ToolSprite* m_pCameraBtn = nullptr;
    ToolSprite* m_pBackBtn = nullptr;
};
