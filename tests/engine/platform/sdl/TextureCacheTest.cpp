#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/TextureCache.hpp"

using engine::LruCache;
using engine::Mask;

namespace {

Mask Bytes(int n) {
    return Mask{n, 1, std::vector<uint8_t>(static_cast<size_t>(n))};
}

TEST(TextureCacheTest, EvictsTheLeastRecentlyUsedPastItsBudget) {
    LruCache<int, Mask> cache(25);
    cache.Insert(1, Bytes(10));
    cache.Insert(2, Bytes(10));
    ASSERT_TRUE(cache.Find(1));  // 1 is now the most recent
    cache.Insert(3, Bytes(10));
    EXPECT_TRUE(cache.Find(1));
    EXPECT_FALSE(cache.Find(2)) << "the least recently used goes";
    EXPECT_TRUE(cache.Find(3));
    EXPECT_EQ(cache.BytesUsed(), 20u);
}

TEST(TextureCacheTest, KeepsTheNewestEvenWhenItAlonePassesTheBudget) {
    LruCache<int, Mask> cache(25);
    cache.Insert(1, Bytes(10));
    const Mask* big = cache.Insert(2, Bytes(100));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 100);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.BytesUsed(), 100u);
}

TEST(TextureCacheTest, ReplacingAKeyCountsItsBytesOnce) {
    LruCache<int, Mask> cache(100);
    cache.Insert(1, Bytes(10));
    cache.Insert(1, Bytes(30));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.BytesUsed(), 30u);
    cache.Clear();
    EXPECT_EQ(cache.BytesUsed(), 0u);
}

}  // namespace
