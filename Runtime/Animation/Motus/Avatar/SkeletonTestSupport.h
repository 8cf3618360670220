#pragma once
// A skeleton fixture for the animator tests: parent indices and node ids
// held beside the blob record that points at them (the fixture does not
// move, so its offset pointers stay valid), and a pose over it.
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Animation/Motus/Avatar/Axes.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"

namespace SkeletonTestSupport
{
class TestSkeleton
{
public:
    // Node i has parents[i] and id ids[i] (100 + i without ids).
    explicit TestSkeleton(std::vector<int32_t> parents, std::vector<uint32_t> ids = {})
        : m_Nodes(parents.size()), m_IDs(std::move(ids))
    {
        for (size_t i = 0; i < parents.size(); ++i)
            m_Nodes[i].m_ParentIndex = parents[i];
        if (m_IDs.empty())
            for (size_t i = 0; i < parents.size(); ++i)
                m_IDs.push_back(uint32_t(100 + i));
        skeleton.m_NodeCount = uint32_t(m_Nodes.size());
        skeleton.m_Nodes.Reset(m_Nodes.empty() ? nullptr : m_Nodes.data());
        skeleton.m_NodeIDs.Reset(m_IDs.empty() ? nullptr : m_IDs.data());
    }
    TestSkeleton(const TestSkeleton&) = delete;
    TestSkeleton& operator=(const TestSkeleton&) = delete;

    // Gives the node an axes record of its own.
    void SetAxes(size_t node, const motus::Axes& axes)
    {
        m_Axes.reserve(m_Nodes.size());
        m_Nodes[node].m_AxesIndex = int32_t(m_Axes.size());
        m_Axes.push_back(axes);
        skeleton.m_AxesCount = uint32_t(m_Axes.size());
        skeleton.m_Axes.Reset(m_Axes.data());
    }

    motus::Skeleton skeleton;

private:
    std::vector<motus::SkeletonNode> m_Nodes;
    std::vector<uint32_t> m_IDs;
    std::vector<motus::Axes> m_Axes;
};

// A pose record over caller-held transforms.
class TestPose
{
public:
    explicit TestPose(std::vector<motus::xform> transforms) : m_X(std::move(transforms))
    {
        pose.m_Count = uint32_t(m_X.size());
        pose.m_X.Reset(m_X.empty() ? nullptr : m_X.data());
    }
    TestPose(const TestPose&) = delete;
    TestPose& operator=(const TestPose&) = delete;

    motus::xform& operator[](size_t i) { return m_X[i]; }

    motus::SkeletonPose pose;

private:
    std::vector<motus::xform> m_X;
};
}
