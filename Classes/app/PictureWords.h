// The words of the pictures that need some. No picture carries a word of any language: the
// asset generator draws each such picture with a clear place for its words and lists, in
// "picture_words.json" (docs/formats/picture-words.md), the text key and the box of each; the
// game sets the text there as a label in the player's language, shrunk to fit its box. Screens
// make such pictures through these calls (or dress a loaded widget or armature), never by hand.
// Leans on the engine's FileUtils and nodes, RapidJSON, Global's label font and StaticData.
#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PictureWords {
public:
    // The labels' tag, under the picture they dress.
    static constexpr int kWordsTag = 0x5744;

    // The sprite of a cached frame, with its words; none when the frame is not cached.
    static engine::Sprite* frame(const std::string& frameName);
    // The sprite of a picture file ("title_still.jpg"), with its words; none when it won't load.
    static engine::Sprite* file(const std::string& fileName);
    // Sets the words of `picture` (a frame or file name) on `node`, laid out on its content
    // size; false, changing nothing, when the picture has no words or `node` already wears them.
    static bool dress(engine::Node* node, const std::string& picture);
    // Dresses every sprite under `root` (root included) whose frame has words: the pictures of
    // a widget or armature file.
    static void dressTree(engine::Node* root);
    // Whether the list names `picture` (a frame or file name) as a picture with words.
    static bool hasWords(const std::string& picture);
};
