// A character of 46 numbered poses (shime1.png to shime46.png, 128 x 128,
// facing left) in a folder or its img folder, with or without conf/
// actions.xml and behaviors.xml. Without them each pose number has its
// standard meaning and the standard behaviours choose among them; with
// them, the actions give each picture its poses, anchors, velocities and
// durations, and the behaviours' frequencies give the choices' weights.
#pragma once

#include "ImportReport.h"
#include "ImportedSkin.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zskin
{

struct XMLNODE;

class CPoseSetImport
{
public:
    // The folder holding the numbered poses: dir or dir/img; empty when
    // neither holds any.
    static std::filesystem::path PoseFolder(const std::filesystem::path& dir);
    // The pose number of a file name (shime12.png: 12), or 0.
    static int PoseNumber(const std::string& strName);

    // False with strError ("FILE: what is wrong") when a file is damaged.
    bool Import(const std::filesystem::path& dir, CImportedSkin& skin, CImportReport& report,
                std::string& strError);

    struct POSE
    {
        std::string strImage;  // file name in the pose folder
        int ax = 64, ay = 128; // the anchor: the point that stays on the ground
        double vx = 0, vy = 0; // pixels a 40 ms tick
        int nMs = 0;
    };
    struct ACTION
    {
        std::string strName;
        std::vector<POSE> poses;
        int nShowMs = 0;               // 0: as long as a moving action takes
        std::vector<std::string> refs; // a sequence's actions
    };
    struct BEHAVIOUR
    {
        std::string strName, strAction, strWhere; // strWhere: floor, wall or ceiling
        double dFrequency = 0;
    };

private:
    bool ReadActions(const std::filesystem::path& file, CImportReport& report,
                     std::string& strError);
    bool ReadBehaviours(const std::filesystem::path& file, std::string& strError);
    void ReadActionNode(const XMLNODE& node, CImportReport& report);
    void ReadBehaviourNodes(const XMLNODE& node, const std::string& strWhere);
    void StandardActions();
    void StandardBehaviours();
    const ACTION* Resolve(const std::string& strName, int nDepth = 0) const;
    bool LoadPose(const std::string& strImage, RGBAIMAGE& out, std::string& strError);
    bool MakePictures(CImportedSkin& skin, CImportReport& report, std::string& strError);
    // The action of ROLES[nRole] and the name it was found by; null without one.
    const ACTION* RoleAction(std::size_t nRole, std::string& strName) const;
    bool WidenToPoses(std::string& strError);
    // The picture of ROLES[nRole]; true without one when the set has no
    // action or pose for it (the report says so).
    bool MakePicture(std::size_t nRole, CImportedSkin& skin, CImportReport& report,
                     std::string& strError);
    bool PoseFrames(const ACTION& action, bool bFeet, IMPORTPICTURE& pic, std::string& strPoses,
                    bool& bMoved, std::string& strError);
    void CreditBehaviours(const CImportedSkin& skin, CImportReport& report);
    void ReportUnused(CImportReport& report) const;
    void MakeChoices(CImportedSkin& skin, CImportReport& report) const;

    std::filesystem::path folder, poseDir; // the set's folder, and its folder of poses
    std::map<std::string, ACTION> actions; // by lower-case name
    std::vector<BEHAVIOUR> behaviours;
    std::map<std::string, RGBAIMAGE> images;
    std::map<std::string, double> frequencyOf;          // picture name: summed frequency
    std::map<std::string, std::string> pictureOfAction; // lower-case action: picture
    std::set<std::string> usedImages;
    std::vector<std::string> missingImages;
    int nRefX = 64, nRefY = 128, nImageW = 128, nImageH = 128;
};

} // namespace zskin
