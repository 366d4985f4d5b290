/*
 * Pairs the spots of a matchset's gels that are the same protein and writes the pairs into the
 * match table. AutomatischesMatching readies the spot snapshot and statuses, shifts every
 * coordinate by half its gel's region, calls MatchSpots and shifts back. MatchSpots clears the
 * rows after the landmarks. For each gel pair a < b it lets a PairMatcher register list A onto
 * list B and score it. Unique matches extend a row that already holds the gel-a spot or open a new
 * one, found through a RowIndex that every table write updates. Spots still Unpaired at the end
 * get single rows.
 */
#include "matching/Matching.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Rounding.h"
#include "document/GelDocument.h"

namespace gelmira {

namespace {

// A coordinate or displacement as the 16-bit value it is kept in: rounded half to even and
// wrapped like any 16-bit store.
int16_t Small(double value) {
    // Non-finite input gives 0 rather than an undefined conversion to an integer.
    if (!std::isfinite(value)) {
        return 0;
    }
    // fmod keeps the sign, so the value lies strictly between -65536 and 65536 and fits int32;
    // masking then wraps it: 40000 gives -25536, -70000 gives -4464.
    const double wrapped = std::fmod(std::nearbyint(value), 65536.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(wrapped) & 0xFFFF));
}

// Only the low 16 bits count: a doubled landmark offset of 2 * 30000 = 60000 is stored as -5536.
int16_t Small(int64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

// A spot of a list: its number in the gel (0 for a landmark row without a spot there) and its
// position, read from SpotData; for list A the position is later moved by registration.
struct ListSpot {
    int32_t Number = 0;
    int16_t X = 0, Y = 0;
};

// An entry of list A with what the registration and scoring keep for it.
struct Candidate {
    ListSpot At;
    // The displacement found by the latest Displacements round; Translate and Fit read it.
    int16_t Dx = 0, Dy = 0;
    int32_t Best = 0, Second = 0;  // indices into list B, 0 = none
    // -1 means nothing scored; a candidate within the radius scores from 0 to 1, so -1 is below
    // any real score.
    float BestScore = -1.0f, SecondScore = -1.0f;
    std::array<int32_t, 2> Competitors{};  // spot numbers of gel a
    // Counts every competitor, although only the first two numbers are stored.
    int32_t CompetitorCount = 0;
    // Both bounds are inclusive; Lo > Hi is an empty window.
    int32_t Lo = 0, Hi = 0;  // candidate window in list B
};

// The inverse of a symmetric matrix by the exchange method, each step on the unused diagonal
// element of largest magnitude. False for a zero pivot, which leaves `n` half exchanged.
template <std::size_t Size>
bool InvertSymmetric(std::array<std::array<double, Size>, Size>& n, int32_t m) {
    // Marks diagonal positions already taken as pivot; each of the m steps takes exactly one.
    std::array<bool, Size> used{};
    for (int32_t step = 0; step < m; ++step) {
        int32_t p = -1;
        for (int32_t k = 0; k < m; ++k) {
            if (!used[k] && (p < 0 || std::fabs(n[k][k]) > std::fabs(n[p][p]))) {
                p = k;
            }
        }
        // p is always set, since one unused position remains at every step.
        const double pivot = n[p][p];
        // Fit checks this result and then leaves every position where it is.
        if (pivot == 0.0) {
            return false;
        }
        used[p] = true;
        // Updates every element outside the pivot row and column first; it reads n[i][p] and
        // n[p][j], so the pivot row and column may only be rescaled after it.
        for (int32_t i = 0; i < m; ++i) {
            if (i == p) {
                continue;
            }
            for (int32_t j = 0; j < m; ++j) {
                if (j != p) {
                    n[i][j] -= n[i][p] * n[p][j] / pivot;
                }
            }
        }
        // The pivot column is divided and the pivot row divided and negated, so between steps the
        // matrix is not symmetric; [[a,b],[b,c]] ends as the symmetric inverse [[c,-b],[-b,a]] /
        // (ac - b²).
        for (int32_t i = 0; i < m; ++i) {
            if (i != p) {
                n[i][p] /= pivot;
                n[p][i] = -n[p][i] / pivot;
            }
        }
        n[p][p] = 1.0 / pivot;
    }
    return true;
}

// One gel pair: list A of gel a is registered onto list B of gel b and scored against it.
class PairMatcher {
public:
    // Only a negative LandmarkCount is clamped here, to 0. Both lists keep a placeholder at index
    // 0, so indices start at 1 and a Best or Second of 0 means none.
    PairMatcher(MatchType& matchset, int32_t gelA, int32_t gelB, UserInterface& ui)
        : matchset_(matchset), gelA_(gelA), gelB_(gelB), ui_(ui),
          landmarks_(std::max<int32_t>(matchset.LandmarkCount, 0)) {
        // List A only lends its positions; displacements and scores start at their defaults.
        const std::vector<ListSpot> a = List(gelA, false);
        a_.resize(a.size());
        for (std::size_t i = 1; i < a.size(); ++i) {
            a_[i].At = a[i];
        }
        b_ = List(gelB, true);
    }

    // Example capture = 5: translations at r = 32..28, affine fits at 27, 25, 23, 21, 19,
    // quadratic fits from 19 down to 10, then scoring at 10. For any capture the quadratic phase
    // starts at the last affine radius and scoring uses 10; capture 0 skips registration and
    // scores at once.
    void Register(int32_t capture) {
        int32_t r = 5 * capture + 7;
        // Must come first: Window's binary search needs list B's candidates ordered by y.
        SortCandidatesOfB();
        for (int32_t round = 0; round < capture; ++round) {
            Displacements(r);
            Translate();
            r -= 1;
        }
        for (int32_t round = 0; round < capture; ++round) {
            Displacements(r);
            Fit(3);
            r -= 2;
        }
        r += 2;
        for (int32_t round = 0; round < 2 * capture; ++round) {
            Displacements(r);
            Fit(6);
            r -= 1;
        }
        r += 1;
        Score(r);
        ResolveConflicts();
    }

    // Counts landmarks and candidates, not the placeholder.
    int32_t SizeA() const { return static_cast<int32_t>(a_.size()) - 1; }
    const Candidate& A(int32_t i) const { return a_[i]; }
    int32_t SpotOfB(int32_t index) const { return b_[index].Number; }

private:
    // List A (all unmatched, ambiguous and paired spots as candidates) or list B (only the
    // still unmatched ones), entries 1..L the landmarks in the order of their rows, so that
    // landmark k of both lists is the same protein.
    std::vector<ListSpot> List(int32_t gel, bool onlyUnpaired) const {
        std::vector<ListSpot> list(1);
        const auto spotAt = [&](int32_t spot) {
            ListSpot entry{spot, 0, 0};
            // Spot numbers outside 1..MaxSpots keep position (0, 0).
            if (spot >= 1 && spot <= MaxSpots) {
                // SpotData is unsigned; the cast reads centred coordinates below 0 (stored 65379
                // reads as -157) as signed.
                entry.X = static_cast<int16_t>(matchset_.SpotData.Item(gel, DataX, spot));
                entry.Y = static_cast<int16_t>(matchset_.SpotData.Item(gel, DataY, spot));
            }
            return entry;
        };
        for (int32_t k = 1; k <= landmarks_; ++k) {
            list.push_back(spotAt(matchset_.Table.Item(k, gel)));
        }
        // SpotCounts is indexed from 0, while Table, SpotData and Status take gel numbers from 1.
        const int32_t count = std::clamp<int32_t>(matchset_.SpotCounts[gel - 1], 0, MaxSpots);
        for (int32_t spot = 1; spot <= count; ++spot) {
            const uint16_t status = matchset_.Status(gel, spot);
            // List A also takes Paired and Unassigned spots, so a spot paired with an earlier gel
            // can extend its row; list B takes only Unpaired ones, so a gel-b spot paired or made
            // Unassigned by an earlier pair is no candidate again.
            const bool candidate = onlyUnpaired ? status == Unpaired
                                                : status == Unpaired || status == Unassigned ||
                                                      status == Paired;
            if (candidate) {
                list.push_back(spotAt(spot));
            }
        }
        return list;
    }

    int32_t SizeB() const { return static_cast<int32_t>(b_.size()) - 1; }

    // The candidates of list B by ascending y, by exchanges (not stable).
    void SortCandidatesOfB() {
        const int32_t nB = SizeB();
        // Starts after the landmarks, so b_[k] stays landmark k for a_[k].
        for (int32_t i = landmarks_ + 1; i <= nB - 1; ++i) {
            for (int32_t j = i + 1; j <= nB; ++j) {
                if (b_[j].Y < b_[i].Y) {
                    std::swap(b_[i], b_[j]);
                }
            }
        }
    }

    // The B candidates in the band of rows y - r .. y + r around A candidate j: Lo is the
    // first with a y of at least y - r, Hi the first from Lo on with at least y + r (the
    // last candidate when there is none). Only candidates ever enter the window.
    void Window(Candidate& entry, int32_t r) const {
        // Example without landmarks and candidate ys 5, 12, 12, 20: y = 14 and r = 3 give Lo = 2
        // (the first 12) and Hi = 4 (the 20), one past the band, so callers filter by distance.
        // With no candidates Lo is nB + 1 and Hi nB, an empty window.
        const int32_t first = landmarks_ + 1, nB = SizeB();
        const auto begin = b_.begin() + first, end = b_.begin() + nB + 1;
        const auto atLeast = [&](int32_t y) {
            return static_cast<int32_t>(
                std::lower_bound(begin, end, y,
                                 [](const ListSpot& spot, int32_t value) { return spot.Y < value; }) -
                b_.begin());
        };
        const int32_t lo = atLeast(entry.At.Y - r);
        // All ys below the band: Lo falls back to the first candidate and Hi to the last, so the
        // whole list is searched.
        entry.Lo = lo <= nB ? lo : first;
        const int32_t hi = atLeast(entry.At.Y + r);
        entry.Hi = hi <= nB ? std::max(hi, entry.Lo) : nB;
    }

    // Where each A entry seems to have moved: landmarks twice their offset, candidates the
    // mean offset of the B candidates within half the radius.
    void Displacements(int32_t r) {
        for (int32_t k = 1; k <= landmarks_; ++k) {
            Candidate& entry = a_[k];
            entry.Dx = Small(int64_t{2} * (b_[k].X - entry.At.X));
            entry.Dy = Small(int64_t{2} * (b_[k].Y - entry.At.Y));
        }
        for (int32_t j = landmarks_ + 1; j <= SizeA(); ++j) {
            Candidate& entry = a_[j];
            Window(entry, r);
            int64_t weights = 0, sumX = 0, sumY = 0;
            for (int32_t k = entry.Lo; k <= entry.Hi; ++k) {
                const int32_t dx = b_[k].X - entry.At.X, dy = b_[k].Y - entry.At.Y;
                const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
                if (d <= r) {
                    // The rounded weight is 0 or 1, so the result is a plain mean of the offsets
                    // of close B candidates: with r = 20 a spot 8 away weighs Round(0.6), one 12
                    // away Round(0.4).
                    const int32_t w = Round((r - d) / r);
                    weights += w;
                    sumX += int64_t{w} * dx;
                    sumY += int64_t{w} * dy;
                }
            }
            // With no B candidate near, the entry's displacement is 0.
            entry.Dx = weights == 0 ? 0 : Small(static_cast<double>(sumX) / weights);
            entry.Dy = weights == 0 ? 0 : Small(static_cast<double>(sumY) / weights);
        }
    }

    // Moves every A entry, landmarks included, by the rounded mean displacement: Dx values 4, 6
    // and 0 give Round(10 / 3).
    void Translate() {
        const int32_t nA = SizeA();
        if (nA < 1) {
            return;
        }
        int64_t sumX = 0, sumY = 0;
        for (int32_t i = 1; i <= nA; ++i) {
            sumX += a_[i].Dx;
            sumY += a_[i].Dy;
        }
        const int32_t meanX = Round(static_cast<double>(sumX) / nA);
        const int32_t meanY = Round(static_cast<double>(sumY) / nA);
        for (int32_t i = 1; i <= nA; ++i) {
            a_[i].At.X = Small(int64_t{a_[i].At.X} + meanX);
            a_[i].At.Y = Small(int64_t{a_[i].At.Y} + meanY);
        }
    }

    // The polynomial terms at (x, y); Fit uses the first 3 or all 6.
    static std::array<double, 6> Terms(int16_t x, int16_t y) {
        const double fx = x, fy = y;
        return {1.0, fx, fy, fx * fx, fx * fy, fy * fy};
    }

    // Fits the displacements as polynomials of `m` terms (1, x, y and for 6 also x², xy,
    // y²) by least squares and moves every A entry by the fitted displacement.
    void Fit(int32_t m) {
        // Only the upper triangle is summed here; it is mirrored below.
        std::array<std::array<double, 6>, 6> normal{};
        std::array<double, 6> rightX{}, rightY{};
        for (int32_t i = 1; i <= SizeA(); ++i) {
            const Candidate& entry = a_[i];
            const std::array<double, 6> t = Terms(entry.At.X, entry.At.Y);
            for (int32_t p = 0; p < m; ++p) {
                for (int32_t q = p; q < m; ++q) {
                    normal[p][q] += t[p] * t[q];
                }
                // Landmark entries enter with their doubled offsets.
                rightX[p] += entry.Dx * t[p];
                rightY[p] += entry.Dy * t[p];
            }
        }
        for (int32_t p = 0; p < m; ++p) {
            for (int32_t q = 0; q < p; ++q) {
                normal[p][q] = normal[q][p];
            }
        }
        // On a singular system nothing moves this round; the half-exchanged matrix is local and
        // dropped.
        if (!InvertSymmetric(normal, m)) {
            ui_.Ask(Message(), Message::Text(SingularFitText), Buttons::Ok, Icon::None);
            return;
        }
        // Coefficients are the inverse times the right-hand sides, one set for x and one for y.
        std::array<double, 6> cx{}, cy{};
        for (int32_t p = 0; p < m; ++p) {
            for (int32_t q = 0; q < m; ++q) {
                cx[p] += normal[p][q] * rightX[q];
                cy[p] += normal[p][q] * rightY[q];
            }
        }
        for (int32_t i = 1; i <= SizeA(); ++i) {
            ListSpot& at = a_[i].At;
            // The displacement is evaluated at the entry's current position, added and stored back
            // through Small.
            const std::array<double, 6> t = Terms(at.X, at.Y);
            double dx = 0.0, dy = 0.0;
            for (int32_t p = 0; p < m; ++p) {
                dx += cx[p] * t[p];
                dy += cy[p] * t[p];
            }
            const double x = at.X, y = at.Y;
            at.X = Small(x + dx);
            at.Y = Small(y + dy);
        }
    }

    // Runs once per PairMatcher, so the candidates' Best and Second start at none.
    void Score(int32_t r) {
        for (int32_t k = 1; k <= landmarks_; ++k) {
            Candidate& entry = a_[k];
            // Landmark k is scored against landmark k of B without a radius test, so its score is
            // below 0 when it lies farther than r.
            const double dx = b_[k].X - entry.At.X, dy = b_[k].Y - entry.At.Y;
            entry.Best = k;
            entry.BestScore = static_cast<float>(1.0 - std::sqrt(dx * dx + dy * dy) / r);
        }
        const int32_t r2 = r * r;
        for (int32_t j = landmarks_ + 1; j <= SizeA(); ++j) {
            Candidate& entry = a_[j];
            Window(entry, r);
            // Comparisons are strict, so among equal scores the candidate found first, lower in y,
            // stays best.
            for (int32_t k = entry.Lo; k <= entry.Hi; ++k) {
                const int32_t dx = b_[k].X - entry.At.X, dy = b_[k].Y - entry.At.Y;
                const int32_t d2 = dx * dx + dy * dy;
                if (d2 > r2) {
                    continue;
                }
                // Example r = 10: a spot 6 away scores 1 - 0.6 = 0.4, computed in double and kept
                // as float.
                const float s = static_cast<float>(
                    1.0 - std::sqrt(static_cast<double>(d2) / static_cast<double>(r2)));
                if (s > entry.BestScore) {
                    entry.Second = entry.Best;
                    entry.SecondScore = entry.BestScore;
                    entry.Best = k;
                    entry.BestScore = s;
                } else if (s > entry.SecondScore) {
                    entry.Second = k;
                    entry.SecondScore = s;
                }
            }
            // A clear winner: the match is unambiguous.
            if (static_cast<double>(entry.BestScore) - entry.SecondScore > 0.1) {
                // Best 0.8 and second 0.65 are cleared; 0.8 and 0.75 stay ambiguous; a lone
                // candidate, second at -1, is always cleared.
                entry.Second = 0;
                entry.SecondScore = -1.0f;
            }
        }
    }

    // Without a second, Best becomes 0; an ambiguous entry takes its second as best and is no
    // longer ambiguous.
    static void LoseBest(Candidate& entry) {
        entry.Best = entry.Second;
        entry.BestScore = entry.SecondScore;
        entry.Second = 0;
        entry.SecondScore = -1.0f;
    }

    // Two A candidates with the same best B candidate: within 0.2 of each other they
    // compete (both stay unmatched), else the weaker falls back to its second candidate.
    // Repeated until a whole pass changes nothing; what a candidate competes with is what
    // that last pass found.
    void ResolveConflicts() {
        // Landmark entries are skipped; their Best is a landmark index that no candidate's window
        // reaches.
        const int32_t first = landmarks_ + 1, nA = SizeA();
        bool restart = true;
        while (restart) {
            restart = false;
            for (int32_t j = first; j <= nA && !restart; ++j) {
                bool examineAgain = true;
                while (examineAgain && !restart) {
                    examineAgain = false;
                    Candidate& entry = a_[j];
                    // Reset on each examination, so the counts left are those of the last pass.
                    entry.CompetitorCount = 0;
                    if (entry.Best == 0) {
                        break;
                    }
                    for (int32_t k = first; k <= nA; ++k) {
                        Candidate& other = a_[k];
                        if (k == j || other.Best != entry.Best) {
                            continue;
                        }
                        const double difference = std::fabs(
                            static_cast<double>(other.BestScore) - entry.BestScore);
                        // Example: 0.9 and 0.75 on the same B spot compete; 0.9 and 0.6 differ by
                        // 0.3, and the 0.6 entry loses its best.
                        if (difference <= 0.2) {
                            if (entry.CompetitorCount < 2) {
                                entry.Competitors[entry.CompetitorCount] = other.At.Number;
                            }
                            ++entry.CompetitorCount;
                        } else if (entry.BestScore < other.BestScore) {
                            LoseBest(entry);
                            // The entry changed, so it is examined again against all others.
                            examineAgain = true;
                            break;
                        } else {
                            LoseBest(other);
                            // Another entry changed, which can alter earlier competitor counts, so
                            // the pass restarts. LoseBest leaves Second 0, so an entry loses at
                            // most twice and the loop ends.
                            restart = true;
                            break;
                        }
                    }
                }
            }
        }
    }

    MatchType& matchset_;
    [[maybe_unused]] int32_t gelA_, gelB_;
    UserInterface& ui_;
    int32_t landmarks_;
    std::vector<Candidate> a_;  // 1-based
    std::vector<ListSpot> b_;   // 1-based
};

// The first row of every gel's spots, kept while rows are written.
class RowIndex {
public:
    // Built when RowCount equals the landmark count, so only landmark rows are indexed at first.
    explicit RowIndex(const MatchType& matchset) {
        for (auto& rows : first_) {
            rows.fill(0);
        }
        for (int32_t row = matchset.RowCount; row >= 1; --row) {
            for (int32_t gel = 1; gel <= MaxMatchImages; ++gel) {
                Note(row, gel, matchset.Table.Item(row, gel));
            }
        }
    }
    // 0 means the spot is in no row; rows start at 1.
    int32_t Find(int32_t gel, int32_t spot) const {
        return spot >= 1 && spot <= MaxSpots ? first_[gel - 1][spot] : 0;
    }
    void Note(int32_t row, int32_t gel, int32_t spot) {
        if (spot >= 1 && spot <= MaxSpots &&
            (first_[gel - 1][spot] == 0 || row < first_[gel - 1][spot])) {
            first_[gel - 1][spot] = row;
        }
    }

private:
    // first_[gel - 1][spot]; index 0 of each gel is never written.
    std::array<std::array<int32_t, MaxSpots + 1>, MaxMatchImages> first_;
};

}  // namespace

void MatchSpots(MatchType& matchset, int32_t capture, UserInterface& ui) {
    const int32_t landmarks = std::clamp<int32_t>(matchset.LandmarkCount, 0, MaxMatchRows);
    const int32_t images = std::clamp<int32_t>(matchset.ImageCount, 0, MaxMatchImages);
    capture = std::clamp<int32_t>(capture, 0, MaxCapture);
    // Rows after the landmarks are written anew.
    for (int32_t gel = 1; gel <= MaxMatchImages; ++gel) {
        for (int32_t row = landmarks + 1; row <= MaxMatchRows; ++row) {
            matchset.Table.Item(row, gel) = 0;
        }
    }
    matchset.RowCount = static_cast<int16_t>(landmarks);
    // make_unique keeps its MaxMatchImages by MaxSpots + 1 table off the stack.
    auto index = std::make_unique<RowIndex>(matchset);
    // Every table write goes through here, so Find sees rows made earlier in the run.
    const auto setEntry = [&](int32_t row, int32_t gel, int32_t spot) {
        matchset.Table.Item(row, gel) = static_cast<uint16_t>(spot);
        index->Note(row, gel, spot);
    };
    const auto newRow = [&]() -> int32_t {
        // A full table gives 0, and callers then drop the pair or spot without a row.
        if (matchset.RowCount >= MaxMatchRows) {
            return 0;
        }
        matchset.RowCount = static_cast<int16_t>(matchset.RowCount + 1);
        return matchset.RowCount;
    };

    // Every pair a < b once: three gels give (1,2), (1,3), (2,3), so a gel-2 spot paired with gel
    // 1 can later bring a gel-3 spot into the same row.
    for (int32_t gelA = 1; gelA <= images; ++gelA) {
        for (int32_t gelB = gelA + 1; gelB <= images; ++gelB) {
            PairMatcher pair(matchset, gelA, gelB, ui);
            pair.Register(capture);
            for (int32_t i = 1; i <= pair.SizeA(); ++i) {
                const Candidate& entry = pair.A(i);
                const int32_t sa = entry.At.Number;
                const int32_t sb = entry.Best != 0 ? pair.SpotOfB(entry.Best) : 0;
                // A landmark row without a spot of one of the gels pairs nothing.
                if (sb >= 1 && sa >= 1 && entry.Second == 0 && entry.CompetitorCount == 0) {
                    // The gel-a spot already has a row: the gel-b spot joins it only if that row's
                    // gel-b cell is empty. A landmark entry finds its own row, whose cell already
                    // holds sb, and changes nothing.
                    if (const int32_t row = index->Find(gelA, sa); row != 0) {
                        if (matchset.Table.Item(row, gelB) == 0) {
                            setEntry(row, gelB, sb);
                            matchset.Status(gelA, sa) = Paired;
                            matchset.Status(gelB, sb) = Paired;
                        }
                    } else if (index->Find(gelB, sb) == 0) {
                        if (const int32_t row = newRow(); row != 0) {
                            setEntry(row, gelA, sa);
                            setEntry(row, gelB, sb);
                            matchset.Status(gelA, sa) = Paired;
                            matchset.Status(gelB, sb) = Paired;
                        }
                    }
                }
                if (entry.Second != 0) {
                    // Ambiguous: neither candidate is taken.
                    matchset.Status(gelB, pair.SpotOfB(entry.Best)) = Unassigned;
                    matchset.Status(gelB, pair.SpotOfB(entry.Second)) = Unassigned;
                }
                if (entry.CompetitorCount > 0) {
                    // Pairing above needs CompetitorCount 0, so a competing entry is never paired;
                    // only the first two competitors are named.
                    matchset.Status(gelA, sa) = Unassigned;
                    for (int32_t c = 0; c < std::min(entry.CompetitorCount, 2); ++c) {
                        matchset.Status(gelA, entry.Competitors[c]) = Unassigned;
                    }
                }
            }
        }
    }
    // What found no partner is a row of its own.
    for (int32_t gel = 1; gel <= images; ++gel) {
        const int32_t count = std::clamp<int32_t>(matchset.SpotCounts[gel - 1], 0, MaxSpots);
        for (int32_t spot = 1; spot <= count; ++spot) {
            // Only Unpaired spots get rows; Unassigned and Excluded ones stay out of the table.
            if (matchset.Status(gel, spot) == Unpaired) {
                if (const int32_t row = newRow(); row != 0) {
                    setEntry(row, gel, spot);
                }
            }
        }
    }
}

bool AutomatischesMatching(MatchType& matchset, int32_t capture, UserInterface& ui,
                           Progress& progress) {
    // Returns before any snapshot, status or table change.
    if (matchset.LandmarkCount < 3) {
        ui.Ask(Message::Text("Matching"), Message::Key("ZuwenigLandmarks"), Buttons::Ok,
               Icon::Warning);
        return false;
    }
    const int32_t images = std::clamp<int32_t>(matchset.ImageCount, 0, MaxMatchImages);
    std::array<int32_t, MaxMatchImages + 1> shiftX{}, shiftY{};
    for (int32_t gel = 1; gel <= images; ++gel) {
        // A gel without a document keeps its snapshot and statuses, and its shift stays 0.
        if (matchset.Images[gel] == nullptr) {
            continue;
        }
        GelDocument& document = *matchset.Images[gel];
        document.CalcChanges(progress);
        SnapshotSpots(matchset, gel, document);
        // Every slot up to MaxSpots is set: DataSpot gets its own number, and a slot beyond
        // SpotCount or with SpotX not above 0 becomes Excluded, whatever it was.
        for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
            matchset.SpotData.Item(gel, DataSpot, spot) = static_cast<uint16_t>(spot);
            uint16_t& status = matchset.Status(gel, spot);
            if (spot <= document.SpotCount && document.Spots.SpotX[spot] > 0) {
                // Other statuses of existing spots, Excluded among them, are kept.
                if (status == Unassigned || status == Paired) {
                    status = Unpaired;
                }
            } else {
                status = Excluded;
            }
        }
        matchset.SpotCounts[gel - 1] = static_cast<int16_t>(document.SpotCount);
        // Each gel is centred on its own analysed region.
        const auto half = [](float extent) {
            // Halves after rounding, in integers: 513.6 gives 514 / 2 = 257, 511.4 gives 255;
            // non-finite or huge extents give 0.
            return std::isfinite(extent) && std::fabs(extent) < 1e9f ? Round(extent) / 2 : 0;
        };
        shiftX[gel] = half(document.Geometry[RegionX1]);
        shiftY[gel] = half(document.Geometry[RegionY1]);
    }
    // Shifts every slot in uint16 arithmetic that wraps modulo 65536: x = 100 with shift 257
    // becomes 65379, and shift(1) restores 100. MatchSpots does not write SpotData, so the two
    // shifts cancel exactly.
    const auto shift = [&](int32_t sign) {
        for (int32_t gel = 1; gel <= images; ++gel) {
            for (int32_t spot = 1; spot <= MaxSpots; ++spot) {
                uint16_t& x = matchset.SpotData.Item(gel, DataX, spot);
                uint16_t& y = matchset.SpotData.Item(gel, DataY, spot);
                x = static_cast<uint16_t>(x + sign * shiftX[gel]);
                y = static_cast<uint16_t>(y + sign * shiftY[gel]);
            }
        }
    };
    shift(-1);
    MatchSpots(matchset, capture, ui);
    shift(1);
    // Set only after a run; the early return leaves it untouched.
    matchset.Changed = true;
    return true;
}

}  // namespace gelmira
