#include "diagram/model/ModelChoice.h"
#include "diagram/model/ModelFiles.h"

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

class ShippedModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ModelFileStatus st =
            LoadModelTables(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik", "Hurvel.dll", tables);
        ASSERT_TRUE(st) << st.error;
    }
    std::vector<int> fit(std::vector<BlockDemand> blocks) { return ModelsThatFit(tables.models, blocks); }
    ModelTables tables;
};

} // namespace

TEST_F(ShippedModels, EmptyDiagramFitsEveryModel)
{
    EXPECT_EQ(fit({}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ShippedModels, InputsNineAndTenCountAsEight)
{
    // I01, I02 and I09 fit the 8-input models; I0B does not.
    EXPECT_EQ(fit({{2, 1}, {2, 2}, {2, 9}}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(fit({{2, 1}, {2, 11}}), (std::vector<int>{3, 4, 5, 6, 7}));
    std::vector<BlockDemand> seven;
    for (int i = 1; i <= 7; ++i) seven.push_back({2, i});
    EXPECT_EQ(fit(seven).front(), 0);
}

TEST_F(ShippedModels, FeaturesSelectModels)
{
    EXPECT_EQ(fit({{3, 3}}), (std::vector<int>{4, 5, 6, 7}));         // analog input 3
    EXPECT_EQ(fit({{11, 1}}), (std::vector<int>{2, 5, 7}));           // PWM
    EXPECT_EQ(fit({{13, 1}}), (std::vector<int>{6, 7}));              // data link
    EXPECT_EQ(fit({{21, 0, 6}}), (std::vector<int>{1, 2, 4, 5, 6, 7})); // high-speed counter: not codes 8, 24
    EXPECT_EQ(fit({{23, 0}}), (std::vector<int>{1, 2, 4, 5, 6, 7}));  // comparator
}

TEST_F(ShippedModels, ListPositionsAndPreselection)
{
    const ModelChoice plain = ModelChoice::Plain(tables.models, tables.texts, 3);
    EXPECT_EQ(plain.Count(), 8);
    EXPECT_EQ(plain.Preselected(), 3);
    EXPECT_EQ(plain.NameAt(3), tables.models[3].m_strName);
    EXPECT_EQ(plain.ModelAt(8), std::nullopt);

    const ModelChoice filtered = ModelChoice::Filtered(tables.models, tables.texts, {4, 5, 6}, 5);
    EXPECT_EQ(filtered.Preselected(), 1);
    EXPECT_EQ(filtered.ModelAt(1), 5);
    EXPECT_EQ(filtered.DescriptionAt(1), tables.texts[5]);
    // The current model cannot hold the diagram: the first offered model is preselected.
    EXPECT_EQ(ModelChoice::Filtered(tables.models, tables.texts, {4, 5}, 1).Preselected(), 0);
    // Nothing fits: an empty list has no model to give.
    const ModelChoice none = ModelChoice::Filtered(tables.models, tables.texts, {}, 1);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.ModelAt(none.Preselected()), std::nullopt);
    EXPECT_EQ(ModelChoice::Filtered(tables.models, tables.texts, {2, 42, -1}, 2).Count(), 1);
}

TEST_F(ShippedModels, ModeSixTimerNeedsTwoTimerNumbers)
{
    // Every shipped model has 15 timers: eight timers fit, but not when each times twice.
    std::vector<BlockDemand> timers(8, BlockDemand{20, 0, 0, 0});
    EXPECT_EQ(fit(timers).size(), 8u);
    for (BlockDemand& t : timers) t.timerMode = 6;
    EXPECT_TRUE(fit(timers).empty());
    timers.back().timerMode = 0; // 7 x 2 + 1 = 15
    EXPECT_EQ(fit(timers).size(), 8u);
}
