/*
 * Records the quads of a frame and compares two such records to find what changed. A record is
 * filled by reset, then addState before the quads drawn with that state; each quad's hash is
 * seeded with its state's hash, and quadEquals confirms a hash match on the full data.
 * markUnmatchedQuads aligns two records and flags the quads without a partner. mergeDamage and
 * boxMinusHoles work on plain boxes, the one joining them into fewer, the other cutting one into
 * pieces around holes.
 */
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr uint64_t kHashSeed = 1469598103934665603ull;

// Folds the bytes in one at a time, xor then multiply, so their order counts; the unsigned product
// wraps around.
uint64_t mix(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// Hashes the value's raw bytes, so T must have no padding; PixelBox qualifies as four ints.
template <typename T>
uint64_t mixValue(uint64_t hash, const T& value) {
    return mix(hash, &value, sizeof(value));
}

}  // namespace

bool PixelBox::intersects(const PixelBox& o) const {
    // Strict comparisons: boxes that only share an edge do not intersect.
    return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.top() &&
           o.y < top();
}

PixelBox PixelBox::intersection(const PixelBox& o) const {
    const int left = std::max(x, o.x);
    const int bottom = std::max(y, o.y);
    const int r = std::min(right(), o.right());
    const int t = std::min(top(), o.top());
    // Also catches an empty input, whose right or top edge does not lie past its left or bottom
    // one.
    if (r <= left || t <= bottom) {
        return PixelBox{};
    }
    return PixelBox{left, bottom, r - left, t - bottom};
}

PixelBox PixelBox::united(const PixelBox& o) const {
    if (isEmpty()) {
        return o;
    }
    if (o.isEmpty()) {
        return *this;
    }
    const int left = std::min(x, o.x);
    const int bottom = std::min(y, o.y);
    return PixelBox{left, bottom, std::max(right(), o.right()) - left,
                    std::max(top(), o.top()) - bottom};
}

bool DrawnUniform::operator==(const DrawnUniform& o) const {
    // The floats are compared as bytes, so 0 and -0 differ; at worst that marks an unchanged quad.
    return kind == o.kind && intValue == o.intValue && textureStamp == o.textureStamp &&
           std::memcmp(values, o.values, sizeof(values)) == 0 && name == o.name;
}

void DrawnState::computeHash() {
    uint64_t h = kHashSeed;
    h = mixValue(h, textureStamp);
    h = mixValue(h, programSerial);
    h = mixValue(h, blend.src);
    h = mixValue(h, blend.dst);
    h = mixValue(h, scissorActive);
    // An inactive scissor's box is left out, as in operator==, so leftover values in it do not
    // make equal states differ.
    if (scissorActive) {
        h = mixValue(h, scissor);
    }
    for (const DrawnUniform& u : uniforms) {
        h = mix(h, u.name.data(), u.name.size());
        h = mixValue(h, u.kind);
        h = mix(h, u.values, sizeof(u.values));
        h = mixValue(h, u.intValue);
        h = mixValue(h, u.textureStamp);
    }
    hash = h;
}

bool DrawnState::operator==(const DrawnState& o) const {
    // The hash is a quick way out, so computeHash must have run on both sides after their last
    // change. The fields then settle it, since different states can share a hash.
    return hash == o.hash && textureStamp == o.textureStamp && programSerial == o.programSerial &&
           blend == o.blend && scissorActive == o.scissorActive &&
           (!scissorActive || scissor == o.scissor) && uniforms == o.uniforms;
}

void FrameRecord::reset(const Color4F& clearColor) {
    m_clearColor = clearColor;
    // clear() keeps the vectors' capacity, so a record used again need not grow from nothing.
    m_quads.clear();
    m_states.clear();
    m_vertices.clear();
}

uint32_t FrameRecord::addState(DrawnState state) {
    // Hashed before it is stored, because addQuad seeds each quad's hash from it.
    state.computeHash();
    m_states.push_back(std::move(state));
    return static_cast<uint32_t>(m_states.size() - 1);
}

// Needs an addState since the last reset, and four vertices at corners. The quad belongs to the
// state added last.
void FrameRecord::addQuad(const ClipVertex* corners, const PixelBox& bounds) {
    DrawnQuad quad;
    quad.bounds = bounds;
    quad.state = static_cast<uint32_t>(m_states.size() - 1);
    quad.firstVertex = static_cast<uint32_t>(m_vertices.size());
    quad.hash = mix(m_states.back().hash, corners, sizeof(ClipVertex) * 4);
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    m_quads.push_back(quad);
}

bool FrameRecord::quadEquals(size_t index, const FrameRecord& other, size_t otherIndex) const {
    const DrawnQuad& a = m_quads[index];
    const DrawnQuad& b = other.m_quads[otherIndex];
    // Equal hashes alone prove nothing, and a false match would leave a changed quad unmarked, so
    // the vertices and state are compared too.
    return a.hash == b.hash &&
           std::memcmp(&m_vertices[a.firstVertex], &other.m_vertices[b.firstVertex],
                       sizeof(ClipVertex) * 4) == 0 &&
           m_states[a.state] == other.m_states[b.state];
}

void FrameRecord::swap(FrameRecord& other) {
    std::swap(m_clearColor, other.m_clearColor);
    m_quads.swap(other.m_quads);
    m_states.swap(other.m_states);
    m_vertices.swap(other.m_vertices);
}

void markUnmatchedQuads(const FrameRecord& before, const FrameRecord& after,
                        std::vector<bool>& beforeUnmatched, std::vector<bool>& afterUnmatched,
                        size_t maxEdits) {
    const size_t n = before.getQuads().size();
    const size_t m = after.getQuads().size();
    beforeUnmatched.assign(n, false);
    afterUnmatched.assign(m, false);
    size_t prefix = 0;
    while (prefix < n && prefix < m && before.quadEquals(prefix, after, prefix)) {
        ++prefix;
    }
    size_t suffix = 0;
    // Limited to what the prefix left, so no quad is matched twice: A A against A gives prefix 1
    // and suffix 0, with one A unmatched.
    while (suffix < n - prefix && suffix < m - prefix &&
           before.quadEquals(n - 1 - suffix, after, m - 1 - suffix)) {
        ++suffix;
    }
    // The lists between prefix and suffix: before[b0, b0 + N), after[a0, a0 + M).
    const size_t b0 = prefix;
    const size_t a0 = prefix;
    const long N = static_cast<long>(n - prefix - suffix);
    const long M = static_cast<long>(m - prefix - suffix);
    auto markAll = [&] {
        for (long i = 0; i < N; ++i) {
            beforeUnmatched[b0 + i] = true;
        }
        for (long j = 0; j < M; ++j) {
            afterUnmatched[a0 + j] = true;
        }
    };
    // With one side used up, the rest is purely added or removed: A B C against A C leaves just B.
    if (N == 0 || M == 0) {
        markAll();
        return;
    }
    // A shortest edit script (insertions and deletions) by the greedy forward search over
    // diagonals k = x - y: v[k] is the furthest x reached on diagonal k with d edits; the state
    // after each d is kept for the walk back.
    const long maxD = std::min<long>(N + M, static_cast<long>(maxEdits));
    // The search reads one diagonal past either end, from -maxD - 1 to maxD + 1, hence 2 * maxD +
    // 3 slots.
    const long offset = maxD + 1;
    std::vector<long> v(static_cast<size_t>(2 * offset + 1), 0);
    std::vector<std::vector<long>> trace;
    long found = -1;
    for (long d = 0; d <= maxD && found < 0; ++d) {
        // Diagonals reached with d edits share d's parity, so v can be updated in place: the
        // neighbours read are still those of the round before.
        for (long k = -d; k <= d; k += 2) {
            long x;
            // Step down from k + 1 (an insertion, x unchanged) or right from k - 1 (a deletion, x
            // + 1), whichever got further. At d = 0 the zero in v[offset + 1] starts the search at
            // x = 0.
            if (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) {
                x = v[offset + k + 1];
            } else {
                x = v[offset + k - 1] + 1;
            }
            long y = x - k;
            while (x < N && y < M && before.quadEquals(b0 + x, after, a0 + y)) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= N && y >= M) {
                found = d;
                break;
            }
        }
        // Only diagonals -d to d are kept, so diagonal k sits at index k + d.
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    }
    // Out of edits: marking everything between is more than needed but misses no change.
    if (found < 0) {
        markAll();
        return;
    }
    // Walk back from (N, M): every step off the diagonal is a quad left unmatched.
    long x = N;
    long y = M;
    // Repeats the forward choice to find the step that led here. For A B C against B C A, with two
    // edits, the first round marks the last A of after as inserted; the next slides back over C
    // and B and marks the first A of before as deleted.
    for (long d = found; d > 0; --d) {
        const std::vector<long>& prev = trace[static_cast<size_t>(d - 1)];
        auto at = [&](long k) { return prev[static_cast<size_t>(k + d - 1)]; };
        const long k = x - y;
        const long prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const long prevX = at(prevK);
        const long prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            --x;
            --y;
        }
        if (prevK == k + 1) {
            // Down: after[prevY] was inserted.
            afterUnmatched[a0 + prevY] = true;
        } else {
            // Right: before[prevX] was deleted.
            beforeUnmatched[b0 + prevX] = true;
        }
        x = prevX;
        y = prevY;
    }
}

std::vector<PixelBox> mergeDamage(const std::vector<PixelBox>& boxes, int64_t passCost,
                                  size_t maxBoxes) {
    // The result depends on the order of the boxes, and kept boxes may still overlap, as two long
    // thin ones crossing do when their union costs more.
    std::vector<PixelBox> merged;
    for (const PixelBox& box : boxes) {
        if (box.isEmpty()) {
            continue;
        }
        PixelBox current = box;
        // Take in every kept box that is cheaper drawn together with this one, again after
        // each merge since the union grows.
        bool grew = true;
        while (grew) {
            grew = false;
            for (size_t i = 0; i < merged.size(); ++i) {
                const PixelBox together = current.united(merged[i]);
                // Two 10 by 10 boxes side by side with a gap of 10 have a union of 300 against 200
                // apart, so they merge once passCost is 100 or more.
                if (together.area() <= current.area() + merged[i].area() + passCost) {
                    current = together;
                    merged.erase(merged.begin() + static_cast<long>(i));
                    grew = true;
                    break;
                }
            }
        }
        merged.push_back(current);
    }
    // A maxBoxes of zero counts as one, so the loop body has at least two boxes to pair.
    while (merged.size() > std::max<size_t>(maxBoxes, 1)) {
        size_t bestA = 0;
        size_t bestB = 1;
        int64_t bestGrowth = -1;
        for (size_t a = 0; a < merged.size(); ++a) {
            for (size_t b = a + 1; b < merged.size(); ++b) {
                const int64_t growth =
                    merged[a].united(merged[b]).area() - merged[a].area() - merged[b].area();
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        merged[bestA] = merged[bestA].united(merged[bestB]);
        merged.erase(merged.begin() + static_cast<long>(bestB));
    }
    return merged;
}

std::vector<PixelBox> boxMinusHoles(const PixelBox& box, const std::vector<PixelBox>& holes) {
    // Sweeps bands upwards between the edges of the box and the holes. A 10 by 10 box at the
    // origin with a 2 by 2 hole at (4, 4) has rows 0, 4, 6 and 10 and gives four pieces: one
    // below, one on either side, one above.
    std::vector<PixelBox> pieces;
    if (box.isEmpty()) {
        return pieces;
    }
    std::vector<PixelBox> cut;
    for (const PixelBox& hole : holes) {
        // Clipping first keeps every row edge within the box and drops holes that miss it.
        const PixelBox inside = hole.intersection(box);
        if (!inside.isEmpty()) {
            cut.push_back(inside);
        }
    }
    std::vector<int> rows{box.y, box.top()};
    for (const PixelBox& hole : cut) {
        rows.push_back(hole.y);
        rows.push_back(hole.top());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The pieces of the band below, which a piece of the same columns in this band extends.
    std::vector<size_t> below;
    std::vector<size_t> here;
    std::vector<const PixelBox*> across;
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const int bottom = rows[r];
        const int top = rows[r + 1];
        across.clear();
        for (const PixelBox& hole : cut) {
            // Every hole edge is a row, so a hole spans a band fully or not at all.
            if (hole.y <= bottom && hole.top() >= top) {
                across.push_back(&hole);
            }
        }
        std::sort(across.begin(), across.end(),
                  [](const PixelBox* a, const PixelBox* b) { return a->x < b->x; });
        here.clear();
        int column = box.x;
        auto addPiece = [&](int left, int right) {
            for (size_t i : below) {
                PixelBox& piece = pieces[i];
                if (piece.x == left && piece.right() == right && piece.top() == bottom) {
                    piece.height = top - piece.y;
                    here.push_back(i);
                    return;
                }
            }
            pieces.push_back(PixelBox{left, bottom, right - left, top - bottom});
            here.push_back(pieces.size() - 1);
        };
        for (const PixelBox* hole : across) {
            if (hole->x > column) {
                addPiece(column, hole->x);
            }
            // Holes may overlap or nest, so one that ends further left must not pull the column
            // back.
            column = std::max(column, hole->right());
        }
        if (column < box.right()) {
            addPiece(column, box.right());
        }
        below.swap(here);
    }
    return pieces;
}

}  // namespace engine
